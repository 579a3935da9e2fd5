#pragma once

#include "widgets/goods/goods_style.h"
#include "widgets/layout/box_decoration.h"
#include "widgets/media/load_image.h"

#include <QString>
#include <QWidget>

#include <optional>

class LoadImage;

// A goods picture from the picture host, size × size and cut to fill it, with rounded corners;
// the goods placeholder for an empty address. With a caption a tap opens the full-screen view.
class GoodsImageWidget : public QWidget
{
    Q_OBJECT

public:
    struct Params
    {
        QString url; // stored picture path or full address
        double size = 50;
        std::optional<CornerRadii> borderRadius; // none: 5 on every corner
        QString suffix = kThumbSuffix;
        std::optional<QString> caption; // the goods' code and name
    };

    explicit GoodsImageWidget(Params params, QWidget *parent = nullptr);

    LoadImage *picture() const { return m_picture; }

private:
    LoadImage *m_picture = nullptr;
};
