/*
 * Defines the service pointer and the general show method's empty default.
 */
#include "shell/alerts/ShowFromId.h"

TvhShowFromId* ShowFromIdService = nullptr;

void TvhShowFromId::ShowFromIdF2(const QString&, int64_t, int32_t, int32_t) {}
