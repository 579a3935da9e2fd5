/*
 * Stacks the shop's parts in one card, top to bottom, adding a widget only for a text that is
 * present and not empty. The members of skipped parts stay null, which is what the accessors
 * report. The shop's picture differs from the rest: its box exists at once, but the picture inside
 * is made on the first resize with a real width and made anew when that width changes. The box
 * then takes its height from the picture.
 */
#include "pages/mall/view/mall_shop_widget.h"

#include "widgets/card/ex_icon.h"
#include "widgets/card/field_card.h"
#include "widgets/layout/box_decoration.h"
#include "widgets/media/load_image.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kGap = 10;
constexpr int kPhoneGlyph = 58923;

// A stored picture across the width it is given, as high as the picture makes it.
class FullWidthPicture : public QWidget
{
public:
    explicit FullWidthPicture(QString name) : m_name(std::move(name))
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    LoadImage *picture() const { return m_picture; }
    // The height is 0 until the first resize has built a picture.
    QSize sizeHint() const override { return QSize(40, m_picture ? m_picture->sizeHint().height() : 0); }

protected:
    void resizeEvent(QResizeEvent *e) override
    {
        QWidget::resizeEvent(e);
        // place() changes the height, which brings another resize event at the same width; without
        // this check each one would build the picture again.
        if (width() == m_builtWidth || width() <= 0)
            return;
        m_builtWidth = width();
        // Deleted from the event loop, not on the spot. If the old picture still reports a
        // finished load before that, place() only looks at m_picture, by then the new one.
        if (m_picture)
            m_picture->deleteLater();
        LoadImageArgs a;
        a.path = m_name;
        a.width = width();
        a.fit = ImageFit::cover;
        a.cosStyle = QStringLiteral("?imageMogr2/format/webp");
        m_picture = new LoadImage(a, this);
        m_picture->setObjectName(QStringLiteral("shopImage"));
        // The size hint may differ once the picture is loaded, so the box is measured again.
        connect(m_picture, &LoadImage::netLoadFinished, this, [this] { place(); });
        // A child created after its parent is shown stays hidden until it is shown explicitly.
        m_picture->show();
        place();
    }

private:
    // Gives the picture the full width at its hinted height and fixes the box to that height, so
    // the layout around it moves along.
    void place()
    {
        if (!m_picture)
            return;
        const QSize hint = m_picture->sizeHint();
        m_picture->setGeometry(0, 0, width(), hint.height());
        setFixedHeight(hint.height());
    }

    QString m_name;
    LoadImage *m_picture = nullptr;
    // -1 matches no real width, so the first resize builds.
    int m_builtWidth = -1;
};

bool filled(const std::optional<QString> &text)
{
    return text && !text->isEmpty();
}

} // namespace

LoadImage *MallShopWidget::shopImage() const
{
    // The cast holds because the constructor assigns m_shopImage from a FullWidthPicture and
    // nothing else. The result is still null before the box has had its first resize.
    return m_shopImage ? static_cast<FullWidthPicture *>(m_shopImage)->picture() : nullptr;
}

MallShopWidget::MallShopWidget(MallShopData shop, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mallShopWidget"));
    const PageStyle &st = currentTheme().page;
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *card = new FieldCard;
    outer->addWidget(card);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(kGap, kGap, kGap, kGap);
    column->setSpacing(0);

    auto *head = new QHBoxLayout;
    head->setContentsMargins(0, 0, 0, 0);
    head->setSpacing(0);
    if (filled(shop.logo)) {
        LoadImageArgs a;
        a.path = *shop.logo;
        a.width = 40;
        a.height = 40;
        a.fit = ImageFit::cover;
        a.cosStyle = kThumbSuffix;
        a.borderRadius = CornerRadii::all(5);
        m_logo = new LoadImage(a);
        m_logo->setObjectName(QStringLiteral("shopLogo"));
        m_logo->setFixedSize(40, 40);
        head->addWidget(m_logo);
        head->addSpacing(kGap);
    }
    m_name = plainLabel(shop.name.value_or(QString()), 15.6, st.text, QFont::Bold);
    m_name->setObjectName(QStringLiteral("shopName"));
    // The stretch keeps the phone number and its icon at the right edge.
    head->addWidget(m_name, 1);
    if (filled(shop.tel)) {
        m_tel = plainLabel(*shop.tel, 13, st.text);
        m_tel->setObjectName(QStringLiteral("shopTel"));
        head->addWidget(m_tel);
        head->addWidget(new ExIcon(kPhoneGlyph, 20, st.text));
    }
    column->addLayout(head);

    // The three gaps between the parts are added whether or not the parts are: with neither
    // profile nor picture, the address sits 3 x 10 = 30 below the head row.
    column->addSpacing(kGap);
    if (filled(shop.profile)) {
        m_profile = plainLabel(*shop.profile, 11, st.secondaryText);
        m_profile->setObjectName(QStringLiteral("shopProfile"));
        m_profile->setWordWrap(true);
        column->addWidget(m_profile);
    }
    column->addSpacing(kGap);
    if (filled(shop.shopImage)) {
        m_shopImage = new FullWidthPicture(*shop.shopImage);
        m_shopImage->setObjectName(QStringLiteral("shopImageBox"));
        column->addWidget(m_shopImage);
    }
    column->addSpacing(kGap);
    if (filled(shop.address)) {
        m_address = plainLabel(*shop.address, 13, st.text);
        m_address->setObjectName(QStringLiteral("shopAddress"));
        m_address->setWordWrap(true);
        column->addWidget(m_address);
    }
}
