#pragma once

#include "entity/base/img_data.h"

#include <QString>

#include <qcoro/qcorotask.h>

// The page path of the shop's home in the mini-program: the firm and the server area it is
// served from. Whoever credits orders to a salesperson appends "&ownerId=" and the id.
QString mallHomePagePath();

// The picture of the shop's WeChat card: the shop's stored picture cut square (a picked file as
// it is), or the service's share picture when the shop has none.
QString mallSharePicture(const ImgData &shopImg);

// Hands WeChat the card of the shop's home, titled with the shop's name (the firm's name and
// "在线商城" for a shop without one) and crediting orders to the logged-in user; tells the user
// when WeChat did not take it.
QCoro::Task<void> shareMallCard(QString shopName, QString picture);
