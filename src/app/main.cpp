#include <QApplication>
#include <QMessageBox>

#include "app/NotesApp.h"
#include "app/SoftKeyDialog.h"
#include "app/Strings.h"
#include "storage/CryptoSelfTest.h"
#include "views/Icons.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setOrganizationName(hl::Str(hl::ids::Company));
    QApplication::setApplicationName(hl::Str(hl::ids::AppTitle));
    QApplication::setApplicationVersion(QStringLiteral("1.0"));
    QApplication::setDesktopFileName(QStringLiteral("hushledger"));
    QApplication::setWindowIcon(hl::AppIcon());

    // The widest dialog is the password dialog with its keyboard, 161 dialog units.
    hl::FitApplicationFont(QApplication::primaryScreen(), 161);

    // A cipher that computes wrong results would write files nobody can read back: refuse to run.
    if (!hl::CryptoSelfTest()) {
        QMessageBox::critical(nullptr, hl::Str(hl::ids::AppTitle),
                              QStringLiteral("The encryption self-test failed. Hushledger cannot safely open "
                                             "or save databases on this computer."));
        return 1;
    }

    hl::CNotesApp app;
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    if (!app.InitInstance(arguments))
        return 1;
    return QApplication::exec();
}
