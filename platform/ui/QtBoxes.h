#pragma once
// Message boxes on screen, and the window-side services of the runtime.
#include "runtime/MessageBox.h"

class QWidget;

namespace rt {

class QtBoxes : public BoxService {
public:
    BoxAnswer show(const Box& box) override;
};

// Loads Qt's Castilian texts for its own dialogs (file dialogs, standard buttons) once;
// false when they are not installed.
bool installQtTranslations();

// Installs Qt's Castilian texts, the Qt boxes (without a screen, the boxes of standard error),
// the Tab-key sender (focus to the next control of the focused window) and the program's
// handling of Enter (EnterKey.h). Call once the QApplication exists.
void installQtServices();

// Moves the focus from the focused control to the next one, as the Tab key does.
void focusNextControl();

} // namespace rt
