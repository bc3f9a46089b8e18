/*
 * Defines the shared connection pointers, null until assigned, and reads the password from the
 * environment at each call.
 */
#include "database/vhGlobals.h"

#include <QtGlobal>

TvhDatabase* GlobalFirmaDatabase = nullptr;
TvhTransaction* GlobalFirmaTransaction = nullptr;
TvhDatabase* GlobalSystemDatabase = nullptr;
TvhTransaction* GlobalSystemTransaction = nullptr;

int32_t ProgramGroupId = 0;

QString GetDbPassword() { return QString::fromLocal8Bit(qgetenv("ISC_PASSWORD")); }
