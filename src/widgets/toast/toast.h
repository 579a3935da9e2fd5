#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

// Where a toast sits in the root window.
enum class ToastPosition
{
    Center, // the centre, offset 0 (the desktop layout's default)
    Bottom, // bottom centre, 20 above the edge (the phone layout's default)
    Top,    // top centre, 10 below the edge
};

enum class ToastAnimation
{
    Scale, // grows in from the centre (the message toast's default)
    Fade,  // fades in and out
};

// A shown toast; it stays valid (and harmless) after the toast has gone.
class ToastHandle
{
public:
    ToastHandle() = default;

    bool isShown() const;
    void dismiss();
    // Replaces the text of a message toast; it is placed and drawn anew at the next frame, so a
    // caller may change it many times in a row at the cost of one layout.
    void setMessage(const QString &message);
    QWidget *widget() const { return m_entry.data(); }

private:
    friend class ToastHost;
    // Only the host makes handles, each of one of its toast entries.
    explicit ToastHandle(QWidget *entry) : m_entry(entry) {}

    QPointer<QWidget> m_entry;
};

// The toast layer of the root window: it sits above everything, takes no input and places each
// toast for its duration. Everything here does nothing while there is no root window.
class ToastHost
{
public:
    // Shows `content` as a toast (the host takes it); with `dismissOthers` every other toast goes.
    static ToastHandle showWidget(QWidget *content, ToastPosition position, int durationMs, bool dismissOthers,
                                  ToastAnimation animation = ToastAnimation::Fade);
    // Removes every toast on screen at once, whoever showed it.
    static void dismissAll();
    // The toasts on screen, oldest first (for their duration and place).
    static QList<QWidget *> toasts();
    // The duration a toast was shown with.
    static int durationOf(const QWidget *toast);
    // The message a text toast shows; empty for a toast of another content.
    static QString messageOf(const QWidget *toast);
    // Keeps the layer above routes opened after it.
    static void raiseLayer();
};

struct ToastOptions
{
    int durationMs = 4000;
    ToastAnimation animation = ToastAnimation::Scale;
    // None: the centre in the desktop layout, the bottom in the phone layout.
    std::optional<ToastPosition> position;
};

class Toast
{
public:
    // A short message; nothing happens for an empty message or without a root window (the handle
    // is then an empty one).
    static ToastHandle show(const QString &message, const ToastOptions &options = {});
};
