#pragma once

#include <QPoint>
#include <QWidget>

#include <functional>

// Wraps the tree below it. On a tablet a tap that no child takes removes the focus from the
// focused input, so that the on-screen keyboard closes; on other devices a tap does nothing.
class KeyboardDismissTap : public QWidget
{
    Q_OBJECT
public:
    explicit KeyboardDismissTap(QWidget *content, QWidget *parent = nullptr);

    QWidget *content() const { return m_content; }
    // Whether this is a tablet; DeviceUtils::isPad unless replaced (tests).
    static inline std::function<bool()> isTablet;

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    static bool tablet();
    void hideKeyboard();

    QWidget *m_content;
    QPoint m_pressAt;
    bool m_pressed = false;
};
