#pragma once

#include "widgets/media/media_picker.h"

#include <QList>
#include <QWidget>

class QLabel;
class QToolButton;

// Full-screen pictures with paging: Left/Right (or a click on the left or right half) turn the
// page, Esc closes. The download button at the top right reports a press; what it saves is the
// opener's choice.
class FullImageViewer : public QWidget
{
    Q_OBJECT
public:
    FullImageViewer(QWidget *context, QList<ViewerImage> images, int index);

    // Shows the viewer over the context's screen; it deletes itself when closed.
    void open();
    int currentIndex() const { return m_index; }
    void showPage(int index);

Q_SIGNALS:
    void downloadClicked();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showImage(const QImage &image);
    void placeButton();

    QList<ViewerImage> m_images;
    int m_index = 0;
    QLabel *m_picture = nullptr;
    QLabel *m_page = nullptr;
    QToolButton *m_download = nullptr;
    QImage m_current;
    int m_loadSerial = 0;
};
