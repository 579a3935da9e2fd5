#pragma once

#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"

#include <QList>
#include <QVariant>

// Shares goods as a poster, in a small form until the full page lands: it lists the goods it was
// given, by id, in their order.
class GoodsSharePage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"GoodsSharePage";
    struct Args
    {
        QList<qint64> idList;
        // Reads "idList" (a list of integers).
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit GoodsSharePage(const Args &args);

    const QList<qint64> &idList() const { return m_args.idList; }

protected:
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override { return {}; }
    QWidget *buildBody() override;

private:
    Args m_args;
};
