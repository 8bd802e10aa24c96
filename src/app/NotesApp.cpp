/*
 * PrepareApplication sets the process-wide names, icon and font, and runs the cipher self-test
 * before any window exists. CNotesApp then builds the program's objects in a fixed order. The
 * constructor settles the prompter and the router. InitInstance settles the store, then creates
 * the document, the frame with its view, and the FTP commands, and wires them into the router's
 * chain. Only after that does it open the argument's file or a new document, show the window and
 * run the start-up chooser. The destructor takes the frame down before the document, and the
 * application itself answers New, Open, Exit, About and the web-site entry.
 */
#include "app/NotesApp.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

#include "app/AboutDlg.h"
#include "app/AppResources.h"
#include "app/FtpCommands.h"
#include "app/StartUpDlg.h"
#include "document/NotesDoc.h"
#include "document/ViewBase.h"
#include "platform/FileAssociation.h"
#include "platform/QtSettingsStore.h"
#include "storage/CryptoSelfTest.h"
#include "storage/FileError.h"
#include "views/NotesView.h"
#include "widgets/Icons.h"
#include "widgets/Prompter.h"
#include "widgets/SoftKeyDialog.h"
#include "widgets/Strings.h"

namespace hl {

void OpenWebSite() {
    QDesktopServices::openUrl(QUrl(QString::fromLatin1(kWebSiteUrl)));
}

bool PrepareApplication() {
    QApplication::setOrganizationName(Str(ids::Company));
    QApplication::setApplicationName(Str(ids::AppTitle));
    QApplication::setApplicationVersion(QStringLiteral(HL_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("hushledger"));
    QApplication::setWindowIcon(AppIcon());

    // The widest dialog is the password dialog with its keyboard, 161 dialog units.
    FitApplicationFont(QApplication::primaryScreen(), 161);

    // A cipher that computes wrong results would write files nobody can read back: refuse to run.
    if (!CryptoSelfTest()) {
        // No window exists yet, so the box has no parent; returning false tells the caller to end
        // before any document is touched.
        QMessageBox::critical(nullptr, Str(ids::AppTitle),
                              QStringLiteral("The encryption self-test failed. Hushledger cannot safely open "
                                             "or save databases on this computer."));
        return false;
    }
    return true;
}

CNotesApp::CNotesApp() : CNotesApp(Options{}) {}

// An injected prompter is borrowed, and only one made here is owned by m_ownPrompter. The prompter
// must exist before the router, because the router is built on it.
CNotesApp::CNotesApp(Options options) : m_options(std::move(options)) {
    InitAppResources();
    m_store = m_options.store;
    m_prompter = m_options.prompter;
    if (!m_prompter) {
        m_ownPrompter = std::make_unique<QtPrompter>();
        m_prompter = m_ownPrompter.get();
    }
    m_router = std::make_unique<CommandRouter>(*m_prompter);
}

CNotesApp::~CNotesApp() {
    // The window goes first; the document writes the recent files as its manager ends.
    m_frame.reset();
    m_doc.reset();
}

bool CNotesApp::InitInstance(const QStringList& arguments) {
    // The association is rewritten at every start, so a moved program repairs it.
    if (m_options.registerFileAssociation)
        RegisterFileAssociation(IconPng(AppIcon(), 48));

    // The settings root: "Tarnwicke" \ "Tarnwicke Hushledger".
    if (!m_store) {
        m_ownStore = std::make_unique<QtSettingsStore>();
        m_store = m_ownStore.get();
    }

    // The document, the frame (created hidden) and the view.
    m_doc = std::make_unique<CNotesDoc>(m_store, *m_prompter);
    // The default factory captures this so that each view it makes is given the application's
    // router; the frame calls it to create its single view.
    CMainFrame::ViewFactory makeView = m_options.makeView;
    if (!makeView)
        makeView = [this](CNotesDoc& doc, QWidget* parent) {
            return new CNotesView(doc, m_router.get(), parent);
        };
    m_frame = std::make_unique<CMainFrame>(*m_doc, *m_router, makeView, m_store);
    // Dialogs raised by the document and by the FTP commands get the frame as their parent, even
    // though the frame is still hidden here.
    m_doc->SetDialogParent(m_frame.get());
    m_ftp = std::make_unique<CFtpCommands>(*m_doc, *m_store, *m_prompter, m_options.secrets);
    m_ftp->SetDialogParent(m_frame.get());
    // The targets are listed from the view outward. The frame's HandlesCommand returns false for
    // every id, so its place in the chain takes no command.
    m_router->SetChain({m_frame->View(), m_doc.get(), m_frame.get(), this, m_ftp.get()});

    // The path is kept, and listed in the recent files, in full.
    const QString file = arguments.isEmpty() || arguments.constFirst().isEmpty()
                             ? QString()
                             : QFileInfo(arguments.constFirst()).absoluteFilePath();
    // No argument, or an empty first argument, starts a new document. A relative path such as
    // "notes.hlx" has already been made absolute against the current directory.
    if (file.isEmpty()) {
        m_doc->NewDocument();
    } else {
        try {
            // A false return and a FileError both end start-up; the error is shown with the Stop
            // icon and no parent, since the frame is not yet shown.
            if (!m_doc->OpenDocument(file))
                return false;
        } catch (const FileError& error) {
            m_prompter->Message(nullptr, QString::fromStdString(error.what()), MsgIcon::Stop);
            return false;
        }
    }

    // The window is placed, shown and painted at once, so the modal chooser appears over a
    // finished window rather than an empty one.
    m_frame->PlaceOnScreen();
    m_frame->show();
    m_frame->repaint();

    // The chooser's result is not checked: if it closes without a choice, the new document made
    // above stays open.
    if (file.isEmpty() && m_options.showStartUpChooser) {
        CStartUpDlg chooser(*m_doc, *m_store, m_frame.get());
        m_prompter->Exec(chooser);
    }
    m_router->UpdateActions();
    return true;
}

bool CNotesApp::HandlesCommand(CommandId id) const {
    return id == CommandId::New || id == CommandId::Open || id == CommandId::Exit || id == CommandId::About ||
           id == CommandId::VisitWebSite;
}

void CNotesApp::RunCommand(CommandId id) {
    switch (id) {
    case CommandId::New:
        OnFileNew();
        break;
    case CommandId::Open:
        OnFileOpen();
        break;
    // Exit goes through close(), so it takes the same path as the title bar's close button, save
    // prompt included.
    case CommandId::Exit:
        m_frame->close();
        break;
    case CommandId::About:
        OnAppAbout();
        break;
    case CommandId::VisitWebSite:
        OpenWebSite();
        break;
    default:
        break;
    }
}

// The current document is replaced only when SaveModified returns true.
void CNotesApp::OnFileNew() {
    if (m_doc->SaveModified())
        m_doc->NewDocument();
}

void CNotesApp::OnFileOpen() {
    const QString path = m_prompter->OpenFileName(m_frame.get(), Str(ids::OpenTitle),
                                                  {Str(ids::FilterHlx), Str(ids::FilterAll)});
    // The file dialog comes before the save prompt, so cancelling it never asks the user to save.
    if (path.isEmpty() || !m_doc->SaveModified())
        return;
    m_doc->OpenDocument(path);
}

void CNotesApp::OnAppAbout() {
    CAboutDlg about(m_frame.get());
    m_prompter->Exec(about);
}

} // namespace hl
