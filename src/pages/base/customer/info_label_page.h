#pragma once

#include "entity/base/customer_label_entity.h"
#include "entity/base/label_group_entity.h"
#include "entity/base/pub_select_item.h"
#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <qcoro/qcorotask.h>

class ExButton;

// Picks the labels of a customer or supplier and keeps the firm's label catalogue; "保存" closes
// with the picked items (a QList<PubSelectItem>, in the order they were picked), leaving it with
// nothing. A tap on a chip picks or drops its label; a long press (on the desktop also a right
// click) offers to delete or rename it.
class InfoLabelPage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"InfoLabelPage";
    struct Args
    {
        QString title;                   // "客户属性" or "供应商属性"
        QList<CustomerLabelData> labels; // chosen when the page opens
        static Result<Args> fromVariant(const QVariant &arguments);
    };
    explicit InfoLabelPage(const Args &args, QWidget *parent = nullptr);

    const QList<LabelGroupData> &groups() const { return m_groups; }
    const QList<PubSelectItem> &selection() const { return m_selection; }
    bool isChosen(qint64 labelId) const;
    // The chip of a label as shown, or nullptr.
    ExButton *chip(qint64 labelId) const { return m_chips.value(labelId); }
    bool loaded() const { return m_loaded; }

    // Picks an unpicked label, drops a picked one, and re-marks its chip alone.
    void tapLabel(qint64 labelId);

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;
    void onSaveInfo() override;

private:
    struct Found
    {
        int group = -1;
        int label = -1;
    };
    Found find(qint64 labelId) const;
    QWidget *buildGroupCard(int group);
    void markChip(qint64 labelId);
    // The label catalogue changed: the cards are built again.
    void redraw();
    void append(const QString &typeName, qint64 id, const QString &name);

    QCoro::Task<void> labelMenu(qint64 labelId);
    QCoro::Task<void> deleteLabel(qint64 labelId);
    QCoro::Task<void> renameLabel(qint64 labelId);
    QCoro::Task<void> addToGroup(QString typeName);
    QCoro::Task<void> postNewLabel(QString typeName, QString name);
    QCoro::Task<void> addGroup();

    Args m_args;
    QList<LabelGroupData> m_groups;
    QList<PubSelectItem> m_selection;
    QHash<qint64, ExButton *> m_chips;
    bool m_loaded = false;
};
