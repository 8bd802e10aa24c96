#include <QApplication>

#include "app/NotesApp.h"
#include "storage/SecureWipe.h"

int main(int argc, char* argv[]) {
    hl::ForbidMemoryInspection();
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
