/*
 * Puts a secret on the system clipboard, tagged with the password-manager hint, and later clears
 * it if it is still there. Copy keeps its own copy of the text and starts the timer, whose
 * callback runs ClearIfStillOurs. The same check also runs when the application is about to quit
 * and when the object is destroyed. It clears the clipboard only if both the hint and the text
 * still match, and then always wipes the kept copy.
 */
#include "widgets/SecretClipboard.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QTimer>

namespace hl {

namespace {

class QtClearTimer : public ClearTimer {
public:
    QtClearTimer() { m_timer.setSingleShot(true); }
    void Start(int milliseconds, std::function<void()> fire) override {
        m_timer.stop();
        // Dropping the earlier timeout connection makes a restart replace the pending call instead
        // of adding a second one.
        m_timer.disconnect();
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, std::move(fire));
        m_timer.start(milliseconds);
    }

private:
    QTimer m_timer;
};

void Wipe(QString& text) {
    text.fill(QChar(0));
    text.clear();
}

} // namespace

SecretClipboard::SecretClipboard(std::unique_ptr<ClearTimer> timer, QObject* parent)
    : QObject(parent), m_timer(timer ? std::move(timer) : std::make_unique<QtClearTimer>()) {
    // The clipboard still exists when the program says it is about to end; later it may not.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &SecretClipboard::ClearIfStillOurs);
}

SecretClipboard::~SecretClipboard() {
    ClearIfStillOurs();
}

void SecretClipboard::Copy(const QString& text) {
    auto* mime = new QMimeData;
    mime->setText(text);
    mime->setData(QString::fromLatin1(HintFormat), QByteArrayLiteral("secret"));
    // The previous secret is overwritten before the new one takes its place.
    Wipe(m_value);
    m_value = text;
    QGuiApplication::clipboard()->setMimeData(mime);
    m_timer->Start(ClearAfterMs, [this] { ClearIfStillOurs(); });
}

bool SecretClipboard::HoldsOurValue() const {
    // An empty value means nothing is pending or it has already been cleared; without an
    // application object there is no clipboard to ask.
    if (m_value.isEmpty() || !QCoreApplication::instance())
        return false;
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    return mime && mime->hasFormat(QString::fromLatin1(HintFormat)) && mime->text() == m_value;
}

void SecretClipboard::ClearIfStillOurs() {
    // Something copied since then is the user's and stays.
    if (HoldsOurValue())
        QGuiApplication::clipboard()->clear();
    Wipe(m_value);
}

SecretClipboard& SecretClipboard::Shared() {
    static QPointer<SecretClipboard> shared;
    // The QPointer turns null once the instance is destroyed (for example, with the application
    // object), and a fresh one is made.
    if (!shared)
        shared = new SecretClipboard(nullptr, QCoreApplication::instance());
    return *shared;
}

} // namespace hl
