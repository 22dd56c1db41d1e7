#include "QtBoxes.h"

#include "EnterKey.h"
#include "WindowOwner.h"
#include "runtime/Keyboard.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QTranslator>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

namespace rt {

BoxAnswer QtBoxes::show(const Box& box)
{
    // No parent: a box made the child of a disabled window (the main window while a library's
    // window runs) would be disabled too; it belongs to the window in front all the same.
    QMessageBox m;
    m.setWindowTitle(box.title.isEmpty() ? applicationTitle() : box.title);
    m.setText(box.text);
    switch (box.kind) {
    case BoxKind::Critical: m.setIcon(QMessageBox::Critical); break;
    case BoxKind::Question: m.setIcon(QMessageBox::Question); break;
    case BoxKind::Exclamation: m.setIcon(QMessageBox::Warning); break;
    case BoxKind::Information: m.setIcon(QMessageBox::Information); break;
    case BoxKind::None: m.setIcon(QMessageBox::NoIcon); break;
    }
    const auto answers = box.answers();
    std::vector<std::pair<QAbstractButton*, BoxAnswer>> buttons;
    for (BoxAnswer a : answers) {
        QMessageBox::StandardButton sb = QMessageBox::Ok;
        switch (a) {
        case BoxAnswer::Ok: sb = QMessageBox::Ok; break;
        case BoxAnswer::Cancel: sb = QMessageBox::Cancel; break;
        case BoxAnswer::Abort: sb = QMessageBox::Abort; break;
        case BoxAnswer::Retry: sb = QMessageBox::Retry; break;
        case BoxAnswer::Ignore: sb = QMessageBox::Ignore; break;
        case BoxAnswer::Yes: sb = QMessageBox::Yes; break;
        case BoxAnswer::No: sb = QMessageBox::No; break;
        }
        QAbstractButton* b = m.addButton(sb);
        b->setText(boxButtonText(a, applicationLanguage()));
        buttons.emplace_back(b, a);
    }
    const std::size_t def = std::size_t(std::clamp(box.defaultButton, 1, int(buttons.size())) - 1);
    if (auto* pb = qobject_cast<QPushButton*>(buttons[def].first))
        m.setDefaultButton(pb);
    m.exec();
    for (auto& [b, a] : buttons)
        if (m.clickedButton() == b)
            return a;
    // Closed without a button: Cancel when offered, else the only button.
    for (BoxAnswer a : answers)
        if (a == BoxAnswer::Cancel)
            return a;
    return answers.front();
}

void focusNextControl()
{
    QWidget* w = QApplication::focusWidget();
    if (!w)
        return;
    QWidget* next = w->nextInFocusChain();
    while (next && next != w) {
        if (next->isVisible() && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus) &&
            next->window() == w->window()) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
        next = next->nextInFocusChain();
    }
}

bool installQtTranslations()
{
    // Qt has no Basque texts: its own dialogs speak Castilian in both languages of the program.
    static QTranslator* traductor = nullptr;
    if (traductor)
        return true;
    auto* t = new QTranslator(QCoreApplication::instance());
    if (!t->load(QStringLiteral("qtbase_es"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    traductor = t;
    return true;
}

void installQtServices()
{
    installQtTranslations();
    // Without a screen (the offscreen or minimal platform) nobody can answer a box: each is
    // written to standard error and answered as a headless run answers it, instead of waiting.
    const QString plataforma = QGuiApplication::platformName();
    if (plataforma == u"offscreen" || plataforma == u"minimal")
        installBoxes(std::make_shared<StderrBoxes>());
    else
        installBoxes(std::make_shared<QtBoxes>());
    setTabKeySender([] { focusNextControl(); });
    ui::installEnterKey();
    ui::installWindowOwners();
}

} // namespace rt
