/*
 * Turns message requests into Box values and passes them to whichever service is installed, which
 * returns the chosen answer. Numeric styles are unpacked into a Box on the way in, and the answer
 * goes back as its number. The service, title, language and locale switch are process-wide and
 * share one mutex. That mutex is not recursive, so code holding it must not call the public
 * getters or setters here.
 */
#include "MessageBox.h"

#include <QLocale>

#include <cstdio>
#include <mutex>

namespace rt {

namespace {
std::mutex g_mutex;
std::shared_ptr<BoxService> g_service;
QString g_title = QStringLiteral("TESVA_2003");
QString g_language = QStringLiteral("C");
}

// Buttons sit in bits 0-2, the icon in bits 4-6 and the default button in bits 8-9. Style 292 is
// 256 + 32 + 4: YesNo, Question, default button 2.
Box Box::fromStyle(const QString& text, int style, const QString& title)
{
    Box b;
    b.text = text;
    b.title = title;
    switch (style & 0x7) {
    case 1: b.buttons = BoxButtons::OkCancel; break;
    case 2: b.buttons = BoxButtons::AbortRetryIgnore; break;
    case 3: b.buttons = BoxButtons::YesNoCancel; break;
    case 4: b.buttons = BoxButtons::YesNo; break;
    case 5: b.buttons = BoxButtons::RetryCancel; break;
    // 0 lands here, and so do the unassigned 6 and 7.
    default: b.buttons = BoxButtons::Ok; break;
    }
    switch (style & 0x70) {
    case 16: b.kind = BoxKind::Critical; break;
    case 32: b.kind = BoxKind::Question; break;
    case 48: b.kind = BoxKind::Exclamation; break;
    case 64: b.kind = BoxKind::Information; break;
    default: b.kind = BoxKind::None; break;
    }
    b.defaultButton = ((style & 0x300) >> 8) + 1;
    return b;
}

int Box::style() const
{
    // Relies on BoxButtons being declared in the order of the numeric codes 0 to 5; reordering the
    // enum would break this cast.
    int s = static_cast<int>(buttons);
    switch (kind) {
    case BoxKind::Critical: s |= 16; break;
    case BoxKind::Question: s |= 32; break;
    case BoxKind::Exclamation: s |= 48; break;
    case BoxKind::Information: s |= 64; break;
    case BoxKind::None: break;
    }
    s |= (defaultButton - 1) << 8;
    return s;
}

std::vector<BoxAnswer> Box::answers() const
{
    switch (buttons) {
    case BoxButtons::Ok: return {BoxAnswer::Ok};
    case BoxButtons::OkCancel: return {BoxAnswer::Ok, BoxAnswer::Cancel};
    case BoxButtons::AbortRetryIgnore: return {BoxAnswer::Abort, BoxAnswer::Retry, BoxAnswer::Ignore};
    case BoxButtons::YesNoCancel: return {BoxAnswer::Yes, BoxAnswer::No, BoxAnswer::Cancel};
    case BoxButtons::YesNo: return {BoxAnswer::Yes, BoxAnswer::No};
    case BoxButtons::RetryCancel: return {BoxAnswer::Retry, BoxAnswer::Cancel};
    }
    return {BoxAnswer::Ok};
}

BoxService& boxes()
{
    return *installedBoxes();
}

// The fallback is created on first need, also after a null service was installed. Returning a
// shared pointer keeps the service alive for the caller even if another replaces it meanwhile.
std::shared_ptr<BoxService> installedBoxes()
{
    std::lock_guard lock(g_mutex);
    if (!g_service)
        g_service = std::make_shared<StderrBoxes>();
    return g_service;
}

void installBoxes(std::shared_ptr<BoxService> service)
{
    std::lock_guard lock(g_mutex);
    g_service = std::move(service);
}

BoxAnswer showBox(const Box& box)
{
    // The lock is already released when show() runs, so a service may call applicationTitle() or
    // show another box.
    return installedBoxes()->show(box);
}

BoxAnswer showBox(const QString& text, BoxKind kind, const QString& title, BoxButtons buttons)
{
    Box b;
    b.text = text;
    b.kind = kind;
    b.title = title;
    b.buttons = buttons;
    return showBox(b);
}

int msgBox(const QString& text, int style, const QString& title)
{
    return static_cast<int>(showBox(Box::fromStyle(text, style, title)));
}

void setApplicationTitle(const QString& title)
{
    std::lock_guard lock(g_mutex);
    g_title = title;
}

QString applicationTitle()
{
    std::lock_guard lock(g_mutex);
    return g_title;
}

namespace {
bool g_localeFollows = false;
// Runs with g_mutex held, so it takes the language as an argument; calling applicationLanguage()
// here would deadlock.
void applyLocale(const QString& language)
{
    QLocale::setDefault(language == u"E" ? QLocale(QLocale::Basque, QLocale::Spain)
                                         : QLocale(QLocale::Spanish, QLocale::Spain));
}
} // namespace

void setApplicationLanguage(const QString& code)
{
    std::lock_guard lock(g_mutex);
    // Stored as exactly "E" or "C", so " e " becomes "E" and an empty code "C".
    g_language = code.trimmed().toUpper() == u"E" ? QStringLiteral("E") : QStringLiteral("C");
    if (g_localeFollows)
        applyLocale(g_language);
}

void setLocaleFollowsLanguage(bool on)
{
    std::lock_guard lock(g_mutex);
    // Turning it off leaves the default locale as last set.
    g_localeFollows = on;
    if (on)
        applyLocale(g_language);
}

QString applicationLanguage()
{
    std::lock_guard lock(g_mutex);
    return g_language;
}

QString boxButtonText(BoxAnswer answer, const QString& language)
{
    const bool euskera = language.trimmed().toUpper() == u"E";
    switch (answer) {
    case BoxAnswer::Ok: return euskera ? QStringLiteral("Onartu") : QStringLiteral("Aceptar");
    case BoxAnswer::Cancel: return euskera ? QStringLiteral("Utzi") : QStringLiteral("Cancelar");
    case BoxAnswer::Abort: return euskera ? QStringLiteral("&Eten") : QStringLiteral("&Anular");
    case BoxAnswer::Retry: return euskera ? QStringLiteral("&Saiatu berriro") : QStringLiteral("&Reintentar");
    case BoxAnswer::Ignore: return euskera ? QStringLiteral("Ez &ikusi") : QStringLiteral("&Omitir");
    case BoxAnswer::Yes: return euskera ? QStringLiteral("&Bai") : QStringLiteral("&Sí");
    case BoxAnswer::No: return euskera ? QStringLiteral("&Ez") : QStringLiteral("&No");
    }
    return {};
}

// YesNoCancel gives Cancel, YesNo gives No, AbortRetryIgnore gives Abort. The box's defaultButton
// plays no part.
static BoxAnswer quietAnswer(const Box& box)
{
    const auto a = box.answers();
    for (BoxAnswer x : a)
        if (x == BoxAnswer::Cancel)
            return x;
    for (BoxAnswer x : a)
        if (x == BoxAnswer::No)
            return x;
    return a.front();
}

BoxAnswer StderrBoxes::show(const Box& box)
{
    const QString title = box.title.isEmpty() ? applicationTitle() : box.title;
    std::fprintf(stderr, "[%s] %s\n", title.toLocal8Bit().constData(), box.text.toLocal8Bit().constData());
    return quietAnswer(box);
}

BoxAnswer RecordingBoxes::show(const Box& box)
{
    m_shown.push_back(box);
    if (!m_script.empty()) {
        // Scripted answers are used in order and not checked against the box's buttons.
        BoxAnswer a = m_script.front();
        m_script.pop_front();
        return a;
    }
    return quietAnswer(box);
}

void RecordingBoxes::script(std::initializer_list<BoxAnswer> answers)
{
    // Replaces any answers still waiting, whereas push() adds to them.
    m_script.assign(answers.begin(), answers.end());
}

QStringList RecordingBoxes::texts() const
{
    QStringList l;
    for (const Box& b : m_shown)
        l << b.text;
    return l;
}

// Titles as passed in: an empty one stays empty, without the application title filled in.
QStringList RecordingBoxes::titles() const
{
    QStringList l;
    for (const Box& b : m_shown)
        l << b.title;
    return l;
}

// The previous service is fetched before the recorder goes in. Nested scopes must end in reverse
// order to restore the right one.
ScopedRecordingBoxes::ScopedRecordingBoxes()
    : m_recorder(std::make_shared<RecordingBoxes>())
    , m_previous(installedBoxes())
{
    installBoxes(m_recorder);
}

ScopedRecordingBoxes::~ScopedRecordingBoxes()
{
    installBoxes(m_previous);
}

} // namespace rt
