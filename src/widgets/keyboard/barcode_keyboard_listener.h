#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class InputWithKeyboardControl;
class QKeyEvent;

// The handle the owner of a barcode listener keeps: the listener fills both calls when it is
// made, the owner calls stop when a screen covers its own and open when that screen is closed.
struct ListenController
{
    std::function<void()> open;
    std::function<void()> stop;
};

// Collects what a keyboard-wedge scanner types anywhere in the application and hands each code,
// closed by Enter, to its owner as one text. It watches key releases of the whole application
// and never takes one; a hidden field of its own holds the focus, so that the scanner's keys do
// not land in a visible field. A gap of more than 100 ms between two keys drops what came before.
class BarcodeKeyboardListener : public QWidget
{
    Q_OBJECT
public:
    struct Params
    {
        QWidget *child = nullptr; // shown beside the hidden field, taking the rest of the width
        // The finished code; an Enter alone gives an empty text.
        std::function<void(const QString &)> onBarcodeScanned;
        // What the owner asks for; the listener keeps to gapLimitUs whatever is given.
        int bufferDurationMs = 100;
        ListenController *controller = nullptr; // filled with open and stop when given
    };

    // Keys further apart than this start a new code.
    static constexpr qint64 gapLimitUs = 100'000;
    // The code that closes a barcode.
    static constexpr int lineFeed = 10;
    // The clock codes are timed by, in microseconds; monotonic unless replaced (tests).
    static inline std::function<qint64()> clockUs;

    explicit BarcodeKeyboardListener(Params params, QWidget *parent = nullptr);
    ~BarcodeKeyboardListener() override;

    InputWithKeyboardControl *field() const { return m_field; }
    QWidget *child() const { return m_child; }
    bool listening() const { return m_listening; }
    // The codes collected since the last one was handed on.
    const QList<int> &scannedCharCodes() const { return m_scannedCharCodes; }

    // Listens again and gives the hidden field the focus.
    void openListen();
    // Takes the focus from the hidden field and stops listening; codes already taken in are still
    // handled.
    void stopListen();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static qint64 now();
    void keyBoardCallback(QObject *receiver, QKeyEvent *event);
    // The stream: codes are handled one by one on a later turn of the event loop, in order.
    void add(int code);
    void takeNext();
    void onKeyEvent(int code);
    void resetScannedCharCodes();

    Params m_params;
    InputWithKeyboardControl *m_field = nullptr;
    QWidget *m_child = nullptr;
    QList<int> m_scannedCharCodes;
    std::optional<qint64> m_lastScannedCharCodeTime;
    QList<int> m_stream;
    bool m_listening = false;
    // A key event not taken goes on to the parents of its receiver; it counts once, at the first.
    const QKeyEvent *m_lastEvent = nullptr;
    QPointer<QObject> m_lastReceiver;
};
