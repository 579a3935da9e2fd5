#pragma once

#include <QWidget>

#include <qcoro/qcorotask.h>

namespace BlockParts {
class BlockCard;
}

// Tells that the product runs on several kinds of devices and how to get the other version: on
// the desktop a tap shows the phone apps' install codes, in the phone layout it opens the page
// about the desktop version. It loads nothing, so a host's refresh passes over it.
class BlockMultiDevice : public QWidget
{
    Q_OBJECT
public:
    explicit BlockMultiDevice(QWidget *parent = nullptr);

    BlockParts::BlockCard *card() const { return m_card; }
    // The device picture standing out above the card.
    QWidget *picture() const { return m_picture; }
    // How opaque the picture is drawn: dimmed in the phone layout's dark theme.
    double pictureOpacity() const;

    // The desktop dialog "安装移动端" with the Android and Apple install codes side by side;
    // completes when it is closed.
    static QCoro::Task<void> showInstallDialog();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void onTap();
    void placePicture();

    QWidget *m_stage = nullptr;
    BlockParts::BlockCard *m_card = nullptr;
    QWidget *m_picture = nullptr;
    int m_rise = 0;  // how far the picture stands out above the card
    int m_right = 0; // from the card's right
};
