#pragma once

#include "pages/base/goods/batch_edit_page.h"

#include <QPointer>

class QLabel;

// The batch edit's 品名 page: code, name or comment texts.
class BatchEditName : public BatchEditPage
{
    Q_OBJECT
public:
    enum Target
    {
        Code = 0,
        Name = 1,
        Comment = 2,
    };

    explicit BatchEditName(GoodsListModel &model, QWidget *parent = nullptr);
    ~BatchEditName() override;

    int target() const { return m_target; }
    // The label of a target, translated: "货号", "品名", "备注".
    static QString targetLabel(int target);
    // The chosen field of goods as the change would leave it: every find text replaced (when
    // both find and replace are given), then head and tail added; the added parts are marked.
    QList<std::pair<QString, bool>> changedText(const GoodsListData &goods) const;

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    void onSaveInfo() override;
    QList<QWidget *> previewRows() override;

private:
    void setTarget(int target);
    QString titleText() const;
    QString headLabel() const;
    QString tailLabel() const;
    QString findLabel() const;

    int m_target = Name;
    QString m_head, m_tail, m_find, m_replace;
    QPointer<QLabel> m_title, m_headLabel, m_tailLabel, m_findLabel;
};
