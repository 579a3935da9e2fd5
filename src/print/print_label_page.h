#pragma once

#include "model/print_label_model.h"
#include "util/result.h"
#include "widgets/route/routes.h"
#include "widgets/screen/info_page_state.h"

#include <QList>
#include <QVariant>

// The phone layout's label printing, in a small form until the full page lands: like the desktop
// label form, it lists the labels it was given (goods, package and count) and prints nothing.
class PrintLabelPage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"PrintLabelPage";
    struct Args
    {
        QList<LabelGoods> labels;
        // Reads "labels" (a QList<LabelGoods>; none: no labels).
        static Result<Args> fromVariant(const QVariant &arguments);
    };

    explicit PrintLabelPage(const Args &args);

    const QList<LabelGoods> &labels() const { return m_args.labels; }

protected:
    QWidget *title() override;
    QList<QWidget *> buildHeaderActions() override { return {}; }
    QWidget *buildBody() override;

private:
    Args m_args;
};
