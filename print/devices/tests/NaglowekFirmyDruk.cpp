/*
 * Builds the company header on a fresh printer and returns its lines joined without a separator.
 */
#include "print/devices/tests/NaglowekFirmyDruk.h"

#include "print/devices/drukarz/Drukarz.h"
#include "print/devices/printer/AllPrinters.h"

QString NaglowekFirmyDruk()
{
    TAllPrinter urzadzenie;
    TDrukarz drukarz(&urzadzenie);
    drukarz.NaglowekWydrukuKH();
    return drukarz.NagStr.Linie.join(QString());
}
