/*
 * Fills a yes/no dialog with the quit question and, in Start(), makes yes ask the scene to quit.
 */
#include "shell/QuitGameDialog.h"

#include "platform/Scene.h"

QuitGameDialog::QuitGameDialog(std::string name)
    : YesNoDialog(std::move(name), PanelSize(SMALL_WIDTH),
                  Texts{"Quit", "Do you want to quit the game?", "Yes", "No"}) {}

void QuitGameDialog::Start() {
    YesNoDialog::Start();
    onYesClick = [this] { GetScene().RequestQuit(); };
}
