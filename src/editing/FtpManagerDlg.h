#pragma once

#include <QString>
#include <atomic>
#include <vector>

#include "ftp/FtpClient.h"
#include "widgets/SoftKeyDialog.h"

class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QTableWidget;
class QThread;

namespace hl {

class Prompter;
class SecretStore;
class SettingsStore;

// "FTP Manager": the database files of the remote folder, with Upload, Download, Delete, Rename
// and Refresh. Each operation runs on a worker thread of its own; meanwhile the soft keys are
// disabled (the right one cancels a transfer) and the dialog refuses to close.
class CFTPManagerDlg : public CSoftKeyDialog {
    Q_OBJECT
public:
    enum class Operation { None = 0, Upload = 1, Download = 2, List = 3, Delete = 4, Rename = 5 };

    // openDatabase is the path of the database open in the window, if any: a download over it
    // is remembered so that the caller can offer to reopen it.
    CFTPManagerDlg(SettingsStore& settings, SecretStore& secrets, Prompter& prompter,
                   QWidget* parent = nullptr, const QString& openDatabase = {});
    ~CFTPManagerDlg() override;

    void OnUpload();
    void OnDownload();
    void OnDelete();
    void OnRename();
    void OnRefresh();

    bool IsBusy() const { return m_busy; }
    bool ReplacedOpenDatabase() const { return m_replacedOpenDatabase; }
    QTableWidget* List() const { return m_list; }
    QLineEdit* StatusBox() const { return m_status; }
    QProgressBar* Progress() const { return m_progress; }
    QMenu* Menu() const { return m_menu; }
    // The name in the selected row, or empty.
    QString SelectedName() const;

    void accept() override;
    void reject() override;

protected:
    void LayoutBody(QSize size) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct Outcome {
        ftp::Result result;
        bool listed = false;
        ftp::Result listResult;
        std::vector<ftp::RemoteFile> files;
    };

    void Start(Operation operation);
    void SetBusy(bool busy, bool transfer);
    void OnProgress(quint64 done, quint64 total);
    void OnFinished(const Outcome& outcome);
    void FillList(const std::vector<ftp::RemoteFile>& files);
    void Fail(const QString& message);
    QString DoneText(bool encrypted) const;

    SettingsStore& m_settings;
    SecretStore& m_secrets;
    Prompter& m_prompter;
    QString m_openDatabase;

    QTableWidget* m_list;
    QLabel* m_statusLabel;
    QLineEdit* m_status;
    QProgressBar* m_progress;
    QMenu* m_menu;

    // Written before a worker starts and only read by it.
    Operation m_operation = Operation::None;
    QString m_localPath;
    QString m_remoteName;
    QString m_newName;

    QThread* m_worker = nullptr;
    std::atomic<bool> m_cancel{false};
    bool m_busy = false;
    bool m_transfer = false;
    bool m_started = false;
    bool m_replacedOpenDatabase = false;
};

} // namespace hl
