/*
 * Holds the one definition of the status-window factory, empty until one is installed.
 */
#include "fiscal/drivers/DrukFiskStatus.h"

std::function<std::unique_ptr<IfDrukFiskStatus>()> UtworzOknoStatusuDrukFisk;
