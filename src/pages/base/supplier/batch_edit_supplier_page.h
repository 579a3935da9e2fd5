#pragma once

#include "entity/base/customer_label_entity.h"
#include "util/json.h"
#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <qcoro/qcorotask.h>

// Changes the ticked suppliers in one request; closes with true after a save.
class BatchEditSupplierPage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"BatchEditSupplierPage";
    struct Args
    {
        QList<qint64> ids;    // the partners to change, sent as "id_list"
        bool editAll = false; // sent as "edit_all"; the lists pass false
        static Result<Args> fromVariant(const QVariant &arguments);
    };
    explicit BatchEditSupplierPage(const Args &args);

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    void onSaveInfo() override;

private:
    // The body a save sends now: "edit_all", "id_list", then only the filled fields.
    Json saveBody() const;
    QCoro::Task<void> save();
    QCoro::Task<void> pickLabels();

    Args m_args;
    QString m_comment;
    int m_status = 0; // position among "不变", "启用", "停用"
    QList<CustomerLabelData> m_labels;
    bool m_saving = false;
};
