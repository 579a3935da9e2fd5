#pragma once

#include <QWidget>

#include <functional>

class ExCheckBox;
class FlexList;
class QLabel;

// The select-all control of multi-select lists: a check box, and beside it "全选" under the
// number of rows chosen (no number while none is). A press on either calls onTap.
class SelectAllWidget : public QWidget
{
    Q_OBJECT

public:
    struct Params
    {
        bool checked = false;
        std::function<void()> onTap;
        int count = 0;
    };

    explicit SelectAllWidget(Params params, QWidget *parent = nullptr);

    // What the parent changes between two builds.
    void setChecked(bool checked);
    void setCount(int count);

    ExCheckBox *checkBox() const { return m_box; }
    // The count above "全选", or nullptr while it is not shown.
    QLabel *countLabel() const { return m_count; }
    QLabel *allLabel() const { return m_all; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void buildColumn();

    Params m_params;
    ExCheckBox *m_box = nullptr;
    FlexList *m_column = nullptr;
    QLabel *m_count = nullptr;
    QLabel *m_all = nullptr;
};
