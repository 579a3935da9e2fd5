#pragma once

#include <QWidget>

class ExIcon;

// A placeholder goods card of the given width.
class EmptyColumnGoodsWidget : public QWidget
{
    Q_OBJECT
public:
    explicit EmptyColumnGoodsWidget(double width, QWidget *parent = nullptr);

    // Shown only when the card is at least a third of its window's width.
    ExIcon *cartIcon() const { return m_icon; }

protected:
    void showEvent(QShowEvent *) override;

private:
    double m_width;
    ExIcon *m_icon = nullptr;
};
