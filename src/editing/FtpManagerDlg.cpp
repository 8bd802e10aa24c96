/*
 * Runs the FTP manager dialog: a table of the server's files with Upload, Download, Delete, Rename
 * and Refresh on the Menu soft key. Each command stores the file names it needs in members and
 * calls Start, which reads the account from settings and runs the operation on a QThread with its
 * own ftp::Client; the worker sends status, progress and a final Outcome back with queued calls.
 * OnFinished joins the thread, restores the controls through SetBusy, refreshes the table and
 * reports the result, and can restart the operation after the user trusts a new server key. While
 * work runs the commands, Close and closing are refused; a transfer is cancelled through a flag
 * the progress callback reads.
 */
#include "editing/FtpManagerDlg.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QThread>
#include <algorithm>

#include "editing/TextDlg.h"
#include "ftp/FtpPaths.h"
#include "ftp/FtpSettings.h"
#include "model/Settings.h"
#include "model/TextUtil.h"
#include "platform/SecretStore.h"
#include "widgets/DisplayFormats.h"
#include "widgets/Icons.h"
#include "widgets/Prompter.h"
#include "widgets/SoftKeyBar.h"
#include "widgets/Strings.h"

namespace hl {

namespace {

constexpr int kMargin = 5;  // pixels inside the client area on each side
constexpr int kListGap = 3; // pixels between the list and the status box
// Resolution of the progress bar: a transfer's progress is shown in thousandths.
constexpr int kProgressSteps = 1000;

// Status text for a running operation; List and None both fall to the listing text.
int StatusId(CFTPManagerDlg::Operation operation) {
    switch (operation) {
    case CFTPManagerDlg::Operation::Upload:
        return ids::FtpUploading;
    case CFTPManagerDlg::Operation::Download:
        return ids::FtpDownloading;
    case CFTPManagerDlg::Operation::Delete:
        return ids::FtpDeleting;
    case CFTPManagerDlg::Operation::Rename:
        return ids::FtpRenaming;
    default:
        return ids::FtpListing;
    }
}

// Message for a failed operation; List and None both fall to the listing message.
int FailureId(CFTPManagerDlg::Operation operation) {
    switch (operation) {
    case CFTPManagerDlg::Operation::Upload:
        return ids::FtpUploadFailed;
    case CFTPManagerDlg::Operation::Download:
        return ids::FtpDownloadFailed;
    case CFTPManagerDlg::Operation::Delete:
        return ids::FtpDeleteFailed;
    case CFTPManagerDlg::Operation::Rename:
        return ids::FtpRenameFailed;
    default:
        return ids::FtpCannotList;
    }
}

// Strings from the ftp layer are read as UTF-8, the same encoding toStdString produces going the
// other way.
QString Utf8(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

CFTPManagerDlg::CFTPManagerDlg(SettingsStore& settings, SecretStore& secrets, Prompter& prompter,
                               QWidget* parent, const QString& openDatabase)
    : CSoftKeyDialog(parent, Str(ids::FtpManagerTitle), QSize(160, 140)), m_settings(settings),
      m_secrets(secrets), m_prompter(prompter), m_openDatabase(openDatabase),
      m_list(new QTableWidget(0, 3, Body())), m_statusLabel(new QLabel(Str(ids::FtpStatusLabel), Body())),
      m_status(new QLineEdit(Body())), m_progress(new QProgressBar(Body())), m_menu(new QMenu(this)) {
    m_list->setHorizontalHeaderLabels({Str(ids::ColumnName), Str(ids::ColumnSize), Str(ids::ColumnModified)});
    m_list->horizontalHeaderItem(0)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_list->horizontalHeaderItem(1)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_list->horizontalHeaderItem(2)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_list->setColumnWidth(0, 140);
    m_list->setColumnWidth(1, 60);
    m_list->setColumnWidth(2, 120);
    m_list->verticalHeader()->hide();
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setShowGrid(true);
    m_list->setIconSize(QSize(16, 16));
    m_list->setWordWrap(false);
    m_status->setReadOnly(true);
    m_progress->setRange(0, kProgressSteps);
    m_progress->setTextVisible(true);
    // The bar stays hidden until SetBusy starts a transfer; it shares the status box's rectangle.
    m_progress->hide();

    m_menu->addAction(Str(ids::FtpUpload), this, &CFTPManagerDlg::OnUpload);
    m_menu->addAction(Str(ids::FtpDownload), this, &CFTPManagerDlg::OnDownload);
    m_menu->addAction(Str(ids::FtpDelete), this, &CFTPManagerDlg::OnDelete);
    m_menu->addAction(Str(ids::FtpRename), this, &CFTPManagerDlg::OnRename);
    m_menu->addSeparator();
    m_menu->addAction(Str(ids::FtpRefresh), this, &CFTPManagerDlg::OnRefresh);
    SoftKeys()->SetLeft(Str(ids::SoftKeyMenu), m_menu);
    SoftKeys()->SetRight(Str(ids::FtpClose));
}

CFTPManagerDlg::~CFTPManagerDlg() {
    // The dialog refuses to close while a worker runs; should it go anyway, the transfer stops.
    if (m_worker) {
        m_cancel = true;
        // Setting the flag before waiting lets a running transfer stop at its next progress report
        // instead of running to the end; the thread is deleted only once it has finished.
        m_worker->wait();
        delete m_worker;
    }
}

void CFTPManagerDlg::showEvent(QShowEvent* event) {
    CSoftKeyDialog::showEvent(event);
    // The first listing starts on the first show, not in the constructor, so the dialog is on
    // screen while it connects; m_started keeps later shows from listing again.
    if (!m_started) {
        m_started = true;
        Start(Operation::List);
    }
}

QString CFTPManagerDlg::SelectedName() const {
    const QList<QTableWidgetItem*> selected = m_list->selectedItems();
    // With whole-row selection every cell of the row is selected; only the name column's text is
    // wanted, and an empty text means nothing is selected.
    for (QTableWidgetItem* item : selected)
        if (item->column() == 0)
            return item->text();
    return {};
}

void CFTPManagerDlg::OnUpload() {
    if (m_busy)
        return;
    const QString path = m_prompter.OpenFileName(this, Str(ids::OpenTitle), {Str(ids::FilterHlx)});
    if (path.isEmpty())
        return;
    const QString name = QFileInfo(path).fileName();
    // The local file name becomes the remote name, so a name containing a space is refused before
    // anything is sent.
    if (name.contains(QLatin1Char(' '))) {
        m_prompter.Message(this, Str(ids::FtpNoSpaces), MsgIcon::Stop);
        return;
    }
    m_localPath = path;
    m_remoteName = name;
    Start(Operation::Upload);
}

void CFTPManagerDlg::OnDownload() {
    const QString selected = SelectedName();
    if (m_busy || selected.isEmpty())
        return;
    // The selected remote name is offered as the local file name.
    const QString path = m_prompter.SaveFileName(this, Str(ids::SaveAsTitle), selected, {Str(ids::FilterHlx)},
                                                 QStringLiteral("hlx"));
    if (path.isEmpty())
        return;
    // The local file name is held to the same no-space rule as an upload.
    if (QFileInfo(path).fileName().contains(QLatin1Char(' '))) {
        m_prompter.Message(this, Str(ids::FtpNoSpaces), MsgIcon::Stop);
        return;
    }
    m_localPath = path;
    m_remoteName = selected;
    Start(Operation::Download);
}

void CFTPManagerDlg::OnDelete() {
    const QString selected = SelectedName();
    if (m_busy || selected.isEmpty())
        return;
    if (m_prompter.Message(this, Str(ids::FtpConfirmDelete), MsgIcon::Question, MsgButtons::OkCancel) !=
        MsgAnswer::Ok)
        return;
    m_remoteName = selected;
    Start(Operation::Delete);
}

void CFTPManagerDlg::OnRename() {
    const QString selected = SelectedName();
    if (m_busy || selected.isEmpty())
        return;
    CTextDlg enterName(this);
    enterName.SetText(selected);
    if (m_prompter.Exec(enterName) != QDialog::Accepted || enterName.Text().isEmpty())
        return;
    m_remoteName = selected;
    // RenameTarget maps the typed name to the name sent to the server; both conversions around it
    // are UTF-8.
    m_newName = Utf8(ftp::RenameTarget(enterName.Text().toStdString()));
    Start(Operation::Rename);
}

void CFTPManagerDlg::OnRefresh() {
    if (!m_busy)
        Start(Operation::List);
}

void CFTPManagerDlg::Start(Operation operation) {
    // The settings are read for every operation, so a change applies to the next one.
    ftp::Account account = ftp::ReadAccount(m_settings);
    // A stored password is looked up only for an account that is not anonymous.
    if (!account.anonymous)
        account.password = ReadFtpPassword(m_settings, m_secrets).toStdString();
    m_operation = operation;
    m_cancel = false;
    const bool transfer = operation == Operation::Upload || operation == Operation::Download;
    SetBusy(true, transfer);
    m_status->setText(Str(ids::FtpConnecting));
    // An earlier worker still held here is joined and deleted before the pointer is replaced.
    if (m_worker) {
        m_worker->wait();
        delete m_worker;
    }

    // The names are copied into std::strings captured by value, so the thread never reads the
    // dialog's QString members.
    const std::string local = m_localPath.toStdString();
    const std::string remote = m_remoteName.toStdString();
    const std::string newName = m_newName.toStdString();
    m_worker = QThread::create([this, account, operation, local, remote, newName] {
        ftp::Client client(account);
        // Queued calls run these lambdas on the dialog's thread, as widgets may only be touched
        // from the GUI thread.
        QMetaObject::invokeMethod(
            this, [this, operation] { m_status->setText(Str(StatusId(operation))); }, Qt::QueuedConnection);
        QElapsedTimer sinceReport;
        sinceReport.start();
        const ftp::Progress progress = [this, &sinceReport](std::uint64_t done, std::uint64_t total) {
            // A few reports a second are enough for a progress bar.
            if (sinceReport.elapsed() >= 50 || (total && done == total)) {
                // Example: with reports 20 ms apart, about every third one passes; the last, where
                // done equals a nonzero total, always passes so the bar ends full. The callback's
                // return tells the client whether to go on, and turns false once reject sets
                // m_cancel.
                sinceReport.restart();
                QMetaObject::invokeMethod(
                    this, [this, done, total] { OnProgress(done, total); }, Qt::QueuedConnection);
            }
            return !m_cancel.load();
        };
        Outcome outcome;
        switch (operation) {
        case Operation::Upload:
            outcome.result = client.Upload(local, remote, progress);
            break;
        case Operation::Download:
            outcome.result = client.Download(remote, local, progress);
            break;
        case Operation::Delete:
            outcome.result = client.Delete(remote);
            break;
        case Operation::Rename:
            outcome.result = client.Rename(remote, newName);
            break;
        // Both List and None list; listResult copies result so OnFinished can judge the listing
        // the same way after any operation.
        case Operation::List:
        case Operation::None:
            outcome.listed = true;
            outcome.result = client.List(outcome.files);
            outcome.listResult = outcome.result;
            break;
        }
        // A change on the server is followed by a fresh listing.
        if (!outcome.listed && outcome.result.ok() && operation != Operation::Download) {
            QMetaObject::invokeMethod(
                this, [this] { m_status->setText(Str(ids::FtpListing)); }, Qt::QueuedConnection);
            // listResult is kept apart from result, so a successful change followed by a failed
            // listing is reported as a listing failure and not as a failed change.
            outcome.listed = true;
            outcome.listResult = client.List(outcome.files);
        }
        // The outcome, file vector included, is copied into the queued call, so the GUI thread
        // gets its own copy after the worker ends.
        QMetaObject::invokeMethod(
            this, [this, outcome] { OnFinished(outcome); }, Qt::QueuedConnection);
    });
    m_worker->start();
}

void CFTPManagerDlg::SetBusy(bool busy, bool transfer) {
    m_busy = busy;
    m_transfer = busy && transfer;
    // The Menu key is disabled while busy, which keeps a second operation from starting.
    SoftKeys()->Left()->setEnabled(!busy);
    // During a transfer the right key cancels it; otherwise it closes, and not while busy.
    SoftKeys()->SetRight(m_transfer ? Str(ids::Cancel) : Str(ids::FtpClose));
    // The right key works when idle, as Close, and during a transfer, as Cancel; during a listing,
    // delete or rename it is disabled.
    SoftKeys()->Right()->setEnabled(!busy || m_transfer);
    m_progress->setVisible(m_transfer);
    m_status->setVisible(!m_transfer);
    // Each start or finish resets the bar and sets its text to the operation's status.
    m_progress->setValue(0);
    m_progress->setFormat(Str(StatusId(m_operation)));
}

void CFTPManagerDlg::OnProgress(quint64 done, quint64 total) {
    if (!m_transfer)
        return;
    // Scales to 0..1000 with done capped at total, e.g. 3 MiB of 8 MiB gives 3145728 * 1000 /
    // 8388608 = 375; an unknown total of zero shows an empty bar.
    m_progress->setValue(total ? static_cast<int>(std::min<quint64>(done, total) * kProgressSteps / total)
                               : 0);
    // The bar text shows the operation, the bytes done and the total, with "?" when the total is
    // unknown.
    m_progress->setFormat(Str(ids::FtpProgress)
                              .arg(Str(StatusId(m_operation)), Utf8(ftp::SizeText(done)),
                                   total ? Utf8(ftp::SizeText(total)) : QStringLiteral("?")));
}

QString CFTPManagerDlg::DoneText(bool encrypted) const {
    return Str(encrypted ? ids::FtpEncrypted : ids::FtpNotEncrypted).arg(Str(ids::FtpDone));
}

void CFTPManagerDlg::Fail(const QString& message) {
    m_status->setText(Str(ids::FtpError));
    m_prompter.Message(this, message, MsgIcon::Stop);
}

void CFTPManagerDlg::OnFinished(const Outcome& outcome) {
    // The worker posted this call as its last step, so wait returns promptly; clearing the pointer
    // keeps Start and the destructor from joining the thread again.
    if (m_worker) {
        m_worker->wait();
        delete m_worker;
        m_worker = nullptr;
    }
    SetBusy(false, false);
    const ftp::Result& result = outcome.result;
    // A successful listing fills the table and a failed one empties it, so no stale names remain
    // for later commands; an operation that did not list, such as a download, leaves the table as
    // it was.
    if (outcome.listed && outcome.listResult.ok())
        FillList(outcome.files);
    else if (outcome.listed)
        m_list->setRowCount(0);

    switch (result.outcome) {
    case ftp::Outcome::Ok:
        // The change itself succeeded but the listing after it failed, and that failure is the one
        // reported.
        if (outcome.listed && !outcome.listResult.ok()) {
            Fail(Str(ids::FtpCannotList));
            return;
        }
        // Canonical paths are compared so that a different spelling of the same path still matches
        // the open database; an empty open-database path is excluded first.
        if (m_operation == Operation::Download && !m_openDatabase.isEmpty() &&
            QFileInfo(m_localPath).canonicalFilePath() == QFileInfo(m_openDatabase).canonicalFilePath())
            m_replacedOpenDatabase = true;
        // Shown as encrypted when either the operation's connection or its listing reported
        // encryption.
        m_status->setText(DoneText(result.encrypted || outcome.listResult.encrypted));
        return;
    case ftp::Outcome::Cancelled:
        m_status->setText(Str(ids::FtpCancelled));
        return;
    case ftp::Outcome::ConnectFailed:
        Fail(Str(ids::FtpCannotConnect));
        return;
    case ftp::Outcome::TlsMissing:
        Fail(Str(ids::FtpTlsMissing));
        return;
    case ftp::Outcome::CertUntrusted:
        m_status->setText(Str(ids::FtpError));
        // Unknown server key: with a fingerprint and the user's OK the key is stored in settings
        // and the same operation runs again, and Start reads the account from settings afresh;
        // without a fingerprint only the status shows the error.
        if (!result.fingerprint.empty() &&
            m_prompter.Message(this, Str(ids::FtpTrustKey).arg(Utf8(result.fingerprint)), MsgIcon::Question,
                               MsgButtons::OkCancel) == MsgAnswer::Ok) {
            Write(m_settings, settings::FTPPinnedKey, FromUtf8(result.fingerprint));
            Start(m_operation);
        }
        return;
    case ftp::Outcome::CertChanged:
        // A pinned key that differs is not replaced; the message shows the stored fingerprint and
        // the one the server offered.
        Fail(Str(ids::FtpKeyChanged)
                 .arg(QString::fromStdU16String(Read(m_settings, settings::FTPPinnedKey)),
                      Utf8(result.fingerprint)));
        return;
    case ftp::Outcome::LocalFileError:
        Fail(Str(ids::FtpLocalFileError).arg(Utf8(result.detail)));
        return;
    case ftp::Outcome::Failed:
        Fail(Str(FailureId(m_operation)));
        return;
    }
}

void CFTPManagerDlg::FillList(const std::vector<ftp::RemoteFile>& files) {
    // Pointers are sorted rather than copies of the entries; stable_sort keeps the server's order
    // among names that differ only in case, such as "README" and "readme".
    std::vector<const ftp::RemoteFile*> sorted;
    for (const ftp::RemoteFile& file : files)
        sorted.push_back(&file);
    std::stable_sort(sorted.begin(), sorted.end(), [](const ftp::RemoteFile* a, const ftp::RemoteFile* b) {
        return Utf8(a->name).compare(Utf8(b->name), Qt::CaseInsensitive) < 0;
    });
    const QIcon icon = AppIcon();
    // Setting zero rows first drops every old item before the new row count is set.
    m_list->setRowCount(0);
    m_list->setRowCount(static_cast<int>(sorted.size()));
    for (int row = 0; row < static_cast<int>(sorted.size()); ++row) {
        const ftp::RemoteFile& file = *sorted[static_cast<std::size_t>(row)];
        auto* name = new QTableWidgetItem(icon, Utf8(file.name));
        auto* size = new QTableWidgetItem(Utf8(ftp::SizeText(file.size)));
        size->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // A zero modification time leaves the cell blank.
        auto* modified = new QTableWidgetItem(file.modified ? FormatFileTime(file.modified) : QString());
        modified->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_list->setItem(row, 0, name);
        m_list->setItem(row, 1, size);
        m_list->setItem(row, 2, modified);
    }
}

void CFTPManagerDlg::accept() {
    // Enter does not close the dialog while an operation runs.
    if (!m_busy)
        QDialog::accept();
}

void CFTPManagerDlg::reject() {
    // The right soft key and Escape: Cancel during a transfer, refused during other work.
    if (m_transfer) {
        // Cancel only raises the flag; the dialog stays open until OnFinished reports the result.
        m_cancel = true;
        return;
    }
    if (!m_busy)
        QDialog::reject();
}

void CFTPManagerDlg::closeEvent(QCloseEvent* event) {
    // The window's own close is ignored while busy, so the dialog stays while its worker runs.
    if (m_busy) {
        event->ignore();
        return;
    }
    CSoftKeyDialog::closeEvent(event);
}

void CFTPManagerDlg::LayoutBody(QSize size) {
    // Design rectangles in dialog units; the list and the status box stretch to the right margin,
    // and the status row is pinned to the bottom margin.
    const QRect listRect = Units().Rect(3, 3, 154, 118);
    const QRect labelRect = Units().Rect(3, 127, 24, 8);
    const QRect statusRect = Units().Rect(28, 124, 129, 12);
    const int right = size.width() - kMargin;
    const int bottom = size.height() - kMargin;

    const int statusTop = bottom - statusRect.height();
    const QRect status(statusRect.left(), statusTop, std::max(0, right - statusRect.left()),
                       statusRect.height());
    m_status->setGeometry(status);
    m_progress->setGeometry(status);
    // Centres the label on the status box, as in the database properties dialog: a 12-pixel box
    // and an 8-pixel label at bottom 200 put the label top at 190.
    const int labelTop = bottom - (statusRect.height() - labelRect.height()) / 2 - labelRect.height();
    m_statusLabel->setGeometry(labelRect.left(), labelTop, labelRect.width(), labelRect.height());
    // The list takes all the height between its design top and 3 pixels above the status row;
    // std::max keeps a small body from giving a negative size.
    m_list->setGeometry(listRect.left(), listRect.top(), std::max(0, right - listRect.left()),
                        std::max(0, statusTop - kListGap - listRect.top()));
}

} // namespace hl
