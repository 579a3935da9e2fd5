#pragma once

#include "entity/bill/bill_config_entity.h"
#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"

#include <QList>

#include <qcoro/qcorotask.h>

#include <memory>

class ClickItem;

// The list of the firm's bill types, each opening the editor of its settings. The list holds the
// records of the firm's bill configuration themselves, freshly loaded at each opening, so a name
// edited in the editor shows as soon as the editor closes, saved or not.
class BillConfigPage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"BillConfigPage";
    using Args = NoRouteArgs;

    explicit BillConfigPage(QWidget *parent = nullptr);

    const QList<std::shared_ptr<BillConfigData>> &list() const { return m_list; }
    // The row of the i-th listed bill type.
    ClickItem *row(qsizetype i) const { return i >= 0 && i < m_rows.size() ? m_rows[i] : nullptr; }

protected:
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override { return {}; }
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;

private:
    QCoro::Task<void> openEditor(std::shared_ptr<BillConfigData> record);

    QList<std::shared_ptr<BillConfigData>> m_list;
    QList<ClickItem *> m_rows;
};
