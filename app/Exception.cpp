/*
 * Maps each reason code to the fixed text that the exception appends to the file name.
 */
#include "app/Exception.h"

const char* FileException::reasonSuffix(Reason reason) {
    switch (reason) {
    case Missing:
        return "->is missing";
    case Invalid:
        return "->invalid";
    case Corrupted:
        return "->corrupted";
    case CannotOpen:
        return "->cannot be open";
    }
    return "";
}
