/*
 * Builds two small widgets for a bill type: its picture with an optional name, and an outlined tag
 * with its name. The icon first asks for a picture, and that single result decides whether it gets
 * any content or collapses to zero size. The settings are read while the constructors run, so an
 * existing widget keeps what it was built with.
 */
#include "widgets/module/bill_type_icon.h"

#include "model/firm.h"
#include "util/env.h"
#include "widgets/card/label_card.h"
#include "widgets/module/module_icon.h"
#include "widgets/text/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QtMath>

namespace {

constexpr int kNameGap = 5;
constexpr double kLineHeight = 1.3;

QString typeNameOf(qint64 typeId)
{
    const auto it = Firm::billConfigList.constFind(typeId);
    return it == Firm::billConfigList.cend() ? QString() : it->typeName.value_or(QString());
}

} // namespace

BillTypeIcon::BillTypeIcon(Params params, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("billTypeIcon"));
    const std::optional<FoundPicture> picture = params.typeId ? pictureOf(*params.typeId) : std::nullopt;
    // Returning here leaves the picture and name pointers null, which is what isEmpty() and the
    // accessors report.
    if (!picture) {
        setFixedSize(0, 0);
        return;
    }
    const FoundPicture &found = *picture;
    // This iterator needs no end check: pictureOf has returned a picture, which it does just for a
    // type found in this list.
    const auto config = Firm::billConfigList.constFind(*params.typeId);
    const int width = qRound(params.iconWidth);
    // The picture keeps its proportions at the given width.
    const QPixmap &source = found.pixmap;
    // The height follows from the width: a 40 x 20 picture at 19 wide gives 9.5, rounded to 10.
    // The floor of 1 keeps a very flat picture visible, and a source of zero width gets a square
    // instead of a division by zero.
    const int height =
        source.width() == 0 ? width : qMax(1, qRound(params.iconWidth * source.height() / source.width()));
    m_picture = new ModulePicture(found, {.size = QSize(width, height), .radius = 0});
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_picture, 0, Qt::AlignVCenter);
    if (params.showName) {
        const TextStyle style =
            params.style.value_or(TextStyle{params.fontSize, QFont::Normal, currentTheme().components.textColor});
        m_name = new ElidedLabel(config->typeName.value_or(QString()));
        m_name->setObjectName(QStringLiteral("billTypeName"));
        m_name->setFont(style.font());
        if (style.color.isValid()) {
            QPalette pal = m_name->palette();
            pal.setColor(QPalette::WindowText, style.color);
            m_name->setPalette(pal);
        }
        // The line height applies just to the default style; a given style keeps its own measures.
        // With size 13 and a font scale of 1 it is 16.9, rounded up to 17.
        if (!params.style)
            m_name->setMinimumHeight(qCeil(kLineHeight * params.fontSize * ENV::fontScale));
        m_name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        row->addSpacing(kNameGap);
        // The stretch of 1 gives the name the remaining width, while the picture keeps its fixed
        // size.
        row->addWidget(m_name, 1, Qt::AlignVCenter);
    }
}

std::optional<FoundPicture> BillTypeIcon::pictureOf(qint64 typeId)
{
    const auto config = Firm::billConfigList.constFind(typeId);
    const ModuleData *module =
        config == Firm::billConfigList.cend() ? nullptr : Firm::moduleList.find(config->modId.value_or(0));
    // An unset module id is looked up as 0 above, so it is rejected here even if the list holds a
    // module with id 0.
    if (!module || !config->modId)
        return std::nullopt;
    return ModulePicture::ofBillType(typeId, config->typeName.value_or(QString()), *module);
}

// The colour is set in the initializer list because the body uses it for both the text and the
// outline.
BillTypeCard::BillTypeCard(qint64 typeId, QWidget *parent) : QWidget(parent), m_color(RGB::typeColors(int(typeId)))
{
    setObjectName(QStringLiteral("billTypeCard"));
    auto *card = new LabelCard({.text = typeNameOf(typeId),
                                .fontSize = 10,
                                .margin = QMargins(0, 0, 8, 2),
                                .padding = QMargins(2, 1, 2, 1),
                                .borderRadius = 3,
                                .color = m_color,
                                .borderColor = m_color});
    m_name = card->label();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(card);
    row->addStretch(1);
}
