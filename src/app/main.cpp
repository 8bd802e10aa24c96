#include <QApplication>
#include <iostream>

#include "app/CommandLine.h"
#include "app/NotesApp.h"
#include "storage/SecureWipe.h"

int main(int argc, char* argv[]) {
    hl::ForbidMemoryInspection();
    // Answered before QApplication, which would need a display and read the user's settings.
    if (const auto code = hl::AnswerInfoOption(std::vector<std::string>(argv + 1, argv + argc), std::cout)) {
        std::cout.flush();
        return std::cout ? *code : 1;
    }
    QApplication application(argc, argv);
    if (!hl::PrepareApplication())
        return 1;
    hl::CNotesApp app;
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    if (!app.InitInstance(arguments))
        return 1;
    // Closed while the start-up chooser was open: there is nothing left to run.
    if (!app.Frame()->isVisible())
        return 0;
    return QApplication::exec();
}
