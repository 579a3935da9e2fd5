#pragma once

#include "entity/mall/mall_shop_entity.h"

#include <QWidget>

class QLabel;
class LoadImage;

// The shop introduction as the shop shows it: logo, name and phone, the profile, the shop's
// picture and the address, each only when the record has it.
class MallShopWidget : public QWidget
{
    Q_OBJECT
public:
    explicit MallShopWidget(MallShopData shop, QWidget *parent = nullptr);

    // The parts shown (nullptr when the record leaves them out).
    LoadImage *logo() const { return m_logo; }
    QLabel *name() const { return m_name; }
    QLabel *tel() const { return m_tel; }
    QLabel *profile() const { return m_profile; }
    // The shop's picture, once the widget has its width.
    LoadImage *shopImage() const;
    QWidget *shopImageBox() const { return m_shopImage; }
    QLabel *address() const { return m_address; }

private:
    LoadImage *m_logo = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_tel = nullptr;
    QLabel *m_profile = nullptr;
    QWidget *m_shopImage = nullptr;
    QLabel *m_address = nullptr;
};
