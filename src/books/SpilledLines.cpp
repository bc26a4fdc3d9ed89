/*
 * Puts a BookLine on a stream and takes it back; the two field orders must match, with dc passing
 * as qint8 both ways.
 */
#include "books/SpilledLines.h"

namespace palvo::books {

void BookLineCodec::write(QDataStream& out, const BookLine& l)
{
    out << l.voucherId << l.paise << l.day << qint8(l.dc) << l.first << l.type << l.account << l.narration;
}

void BookLineCodec::read(QDataStream& in, BookLine& l)
{
    qint8 dc = 0;
    in >> l.voucherId >> l.paise >> l.day >> dc >> l.first >> l.type >> l.account >> l.narration;
    l.dc = char(dc);
}

} // namespace palvo::books
