#pragma once

#include "entity/base/img_data.h"

#include <QFont>
#include <QList>
#include <QRectF>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class LoadImage;

// The round firm-logo button: the firm's logo, or a caption where there is none. When editable, a
// tap lets the user pick an image, which becomes the firm's logo on the server and in the login
// state, and is stored in the object store. One that cannot be edited may lead elsewhere on a tap.
class LogoButton : public QWidget
{
    Q_OBJECT

public:
    LogoButton(double width, double height, bool editable, QWidget *parent = nullptr);

    // The logo being edited: the firm's stored one at first, then the last picked image.
    const ImgData &image() const { return m_img; }
    const std::optional<QString> &busyCaption() const { return m_busy; }
    // The caption drawn while the firm has no logo.
    QString caption() const;
    // The caption's font: the style's size, made smaller until every line lies inside the round
    // edge, so that a small button shows the whole word.
    QFont captionFont() const;
    // Where the ink of each caption line lies, in the button's coordinates, with captionFont.
    QList<QRectF> captionLines() const;
    // What a tap on a button that cannot be edited does; none: nothing.
    void setOnTap(std::function<void()> onTap);
    // The picture shown while the firm has a logo; nullptr otherwise.
    LoadImage *logoImage() const { return m_logo; }

    // A tap's work: pick, tell the server, store. A tap while one is running is ignored.
    QCoro::Task<void> changeLogo();

    QSize sizeHint() const override;

Q_SIGNALS:
    // A tap's work has ended, whatever its outcome.
    void changeFinished();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // Shows the firm's logo as the login state holds it now.
    void showLogo();

    double m_width;
    double m_height;
    bool m_editable;
    ImgData m_img;
    std::optional<QString> m_busy;
    bool m_working = false; // from the tap until its work has ended
    std::function<void()> m_onTap;
    LoadImage *m_logo = nullptr;
    QString m_shownKey;
};
