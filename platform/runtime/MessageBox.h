#pragma once
// The one message-box service of the system. Programs install the Qt boxes, headless runs
// the standard-error boxes, tests the recording boxes with scripted answers.
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <vector>

namespace rt {

enum class BoxKind { None, Critical, Question, Exclamation, Information };
enum class BoxButtons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
// Answers carry the runtime's numbers.
enum class BoxAnswer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct Box {
    QString text;
    QString title;  // empty: the box carries the program's title
    BoxKind kind = BoxKind::Information;
    BoxButtons buttons = BoxButtons::Ok;
    int defaultButton = 1;  // 1-based

    // From the runtime's numeric style (buttons + icon + default button).
    static Box fromStyle(const QString& text, int style, const QString& title);
    int style() const;
    // The answers this box's buttons give, in order.
    std::vector<BoxAnswer> answers() const;
};

class BoxService {
public:
    virtual ~BoxService() = default;
    virtual BoxAnswer show(const Box& box) = 0;
};

// The installed service (standard-error boxes until a program installs another).
BoxService& boxes();
void installBoxes(std::shared_ptr<BoxService> service);
std::shared_ptr<BoxService> installedBoxes();

// Shortcuts over the installed service.
BoxAnswer showBox(const Box& box);
BoxAnswer showBox(const QString& text, BoxKind kind, const QString& title,
                  BoxButtons buttons = BoxButtons::Ok);
// The runtime's MsgBox(text, style, title): returns the answer's number.
int msgBox(const QString& text, int style = 0, const QString& title = {});

// The name that titles a box without a title of its own.
void setApplicationTitle(const QString& title);
QString applicationTitle();

// The language of the boxes' buttons: "E" Basque, any other code Castilian (the default).
void setApplicationLanguage(const QString& code);
QString applicationLanguage();
// From the call on (a program's start-up), the default locale follows the language: the
// numbers and dates the program formats in es_ES for Castilian, eu_ES for Basque; set now and
// at every change.
void setLocaleFollowsLanguage(bool on);
// The text of the button that gives the answer, in the language.
QString boxButtonText(BoxAnswer answer, const QString& language);

// Writes each box to standard error and answers Cancel when the box offers it, else No when
// it offers that, else its first button, so a headless run never loops.
class StderrBoxes : public BoxService {
public:
    BoxAnswer show(const Box& box) override;
};

// Keeps every box and answers from a script; when the script is empty it answers
// Cancel when offered, else No when offered, else the first button.
class RecordingBoxes : public BoxService {
public:
    BoxAnswer show(const Box& box) override;
    void script(std::initializer_list<BoxAnswer> answers);
    void push(BoxAnswer answer) { m_script.push_back(answer); }
    const std::vector<Box>& shown() const { return m_shown; }
    std::size_t count() const { return m_shown.size(); }
    const Box& last() const { return m_shown.back(); }
    QStringList texts() const;
    QStringList titles() const;
    void clear() { m_shown.clear(); m_script.clear(); }

private:
    std::vector<Box> m_shown;
    std::deque<BoxAnswer> m_script;
};

// Installs a fresh recorder for the scope and puts back the previous service after it.
class ScopedRecordingBoxes {
public:
    ScopedRecordingBoxes();
    ~ScopedRecordingBoxes();
    ScopedRecordingBoxes(const ScopedRecordingBoxes&) = delete;
    ScopedRecordingBoxes& operator=(const ScopedRecordingBoxes&) = delete;
    RecordingBoxes* operator->() { return m_recorder.get(); }
    RecordingBoxes& operator*() { return *m_recorder; }

private:
    std::shared_ptr<RecordingBoxes> m_recorder;
    std::shared_ptr<BoxService> m_previous;
};

} // namespace rt
