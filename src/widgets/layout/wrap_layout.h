#pragma once

#include <QLayout>
#include <QList>

// Lays its widgets out in rows from the left, starting a new row where the next one would pass
// the right edge; each widget keeps its size hint. The gaps between widgets of a row and between
// rows are given apart. The height follows the width (heightForWidth).
class WrapLayout : public QLayout
{
public:
    explicit WrapLayout(int horizontalSpacing = 0, int verticalSpacing = 0, QWidget *parent = nullptr);
    ~WrapLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    // Places the items in rect (only measures when dryRun) and answers the height used.
    int arrange(const QRect &rect, bool dryRun) const;

    QList<QLayoutItem *> m_items;
    int m_hSpacing;
    int m_vSpacing;
};
