#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QTimer;

namespace hl {

// Runs one callback once after a delay; starting it again replaces the pending call. Tests give
// the clipboard a timer they fire by hand.
class ClearTimer {
public:
    virtual ~ClearTimer() = default;
    virtual void Start(int milliseconds, std::function<void()> fire) = 0;
};

// The clipboard for secrets (card numbers, PINs, passwords). A copied value carries the
// "x-kde-passwordManagerHint" entry "secret", so clipboard managers keep no history of it, and
// it is cleared again after a while unless the clipboard has been given something else since.
class SecretClipboard : public QObject {
    Q_OBJECT
public:
    static constexpr int ClearAfterMs = 30000;
    static constexpr const char* HintFormat = "x-kde-passwordManagerHint";

    // Without a timer, a Qt timer is used.
    explicit SecretClipboard(std::unique_ptr<ClearTimer> timer = nullptr, QObject* parent = nullptr);
    // A value still on the clipboard does not outlive the program.
    ~SecretClipboard() override;

    void Copy(const QString& text);
    // True while the clipboard holds the last value copied here.
    bool HoldsOurValue() const;

    // The program's one instance; it lives as long as the application object, so a value copied
    // from a dialog is cleared after the dialog has gone.
    static SecretClipboard& Shared();

private:
    void ClearIfStillOurs();

    std::unique_ptr<ClearTimer> m_timer;
    QString m_value;
};

} // namespace hl
