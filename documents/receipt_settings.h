/*
 * Declares the receipt language choice and the shop details a receipt head prints, both read from
 * the config.
 */
#pragma once

#include "core/base/receipt_settings_keys.h"

#include <QImage>
#include <QString>

enum class ReceiptLanguage { Russian, Latvian };

struct ShopDetails {
    QString name;
    QString address;
    QString regNumber;
    QString phone;
    QImage picture; // null when there is none
};

ReceiptLanguage ReadReceiptLanguage();
ShopDetails ReadShopDetails();
