#include "widgets/keyboard/barcode_keyboard_listener.h"

#include "util/monotonic_clock.h"
#include "widgets/mouse/input_with_keyboard_control.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>

BarcodeKeyboardListener::BarcodeKeyboardListener(Params params, QWidget *parent)
    : QWidget(parent), m_params(std::move(params))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_field = new InputWithKeyboardControl;
    m_field->setObjectName(QStringLiteral("barcodeField"));
    row->addWidget(m_field);
    m_child = m_params.child ? m_params.child : new QWidget;
    row->addWidget(m_child, 1);

    // Listening starts with the listener, not when it is first shown.
    qApp->installEventFilter(this);
    m_listening = true;
    if (m_params.controller) {
        m_params.controller->open = [guard = QPointer(this)] {
            if (guard)
                guard->openListen();
        };
        m_params.controller->stop = [guard = QPointer(this)] {
            if (guard)
                guard->stopListen();
        };
    }
}

BarcodeKeyboardListener::~BarcodeKeyboardListener()
{
    // The subscription goes first, then the key handler.
    m_stream.clear();
    qApp->removeEventFilter(this);
    m_listening = false;
}

qint64 BarcodeKeyboardListener::now()
{
    return clockUs ? clockUs() : monotonicNs() / 1000;
}

void BarcodeKeyboardListener::openListen()
{
    // Installing the same filter again only moves it to the front, so a second open without a
    // stop between does not count every key twice.
    qApp->installEventFilter(this);
    m_listening = true;
    m_field->setFocus(Qt::OtherFocusReason);
}

void BarcodeKeyboardListener::stopListen()
{
    m_field->clearFocus();
    qApp->removeEventFilter(this);
    m_listening = false;
    m_lastEvent = nullptr;
    m_lastReceiver = nullptr;
}

bool BarcodeKeyboardListener::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        // The window hands its key events on to the focused widget; they count there.
        if (watched->isWidgetType())
            keyBoardCallback(watched, static_cast<QKeyEvent *>(event));
    }
    return false; // every key goes on to the focused widget
}

void BarcodeKeyboardListener::keyBoardCallback(QObject *receiver, QKeyEvent *event)
{
    const bool handedUp = event == m_lastEvent && m_lastReceiver &&
                          static_cast<QWidget *>(m_lastReceiver.data())->parentWidget() == receiver;
    m_lastEvent = event;
    m_lastReceiver = receiver;
    if (handedUp)
        return;
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (key > 255 && !enter)
        return;
    if (event->type() != QEvent::KeyRelease || event->isAutoRepeat())
        return;
    if (enter) {
        add(lineFeed);
        return;
    }
    // The character the key typed, in its case; a key that typed nothing gives its own code.
    const QString text = event->text();
    if (text.isEmpty()) {
        add(key);
        return;
    }
    for (const QChar c : text)
        add(c.unicode());
}

void BarcodeKeyboardListener::add(int code)
{
    m_stream.append(code);
    // Handled after the key's own dispatch; a code still queued when the listener goes is dropped
    // with it.
    QMetaObject::invokeMethod(this, &BarcodeKeyboardListener::takeNext, Qt::QueuedConnection);
}

void BarcodeKeyboardListener::takeNext()
{
    if (m_stream.isEmpty())
        return;
    onKeyEvent(m_stream.takeFirst());
}

void BarcodeKeyboardListener::onKeyEvent(int code)
{
    const qint64 at = now();
    if (m_lastScannedCharCodeTime && *m_lastScannedCharCodeTime < at - gapLimitUs)
        resetScannedCharCodes();
    m_lastScannedCharCodeTime = at;
    if (code == lineFeed) {
        QString text;
        text.reserve(m_scannedCharCodes.size());
        for (const int c : std::as_const(m_scannedCharCodes))
            text.append(QChar(char16_t(c)));
        resetScannedCharCodes();
        if (m_params.onBarcodeScanned)
            m_params.onBarcodeScanned(text);
        return;
    }
    m_scannedCharCodes.append(code);
}

void BarcodeKeyboardListener::resetScannedCharCodes()
{
    m_lastScannedCharCodeTime.reset();
    m_scannedCharCodes = QList<int>();
}
