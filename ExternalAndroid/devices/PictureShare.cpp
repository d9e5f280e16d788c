/*
 * Gives all callers the same client, made on first use.
 */
#include "ExternalAndroid/devices/PictureShare.h"

IPictureShare& PictureShare::Factory() {
    static PictureShareDummyClient client;
    return client;
}
