#pragma once

// The compressed backup container. A container holds its data coded with a
// static Huffman code built for that one input ("HE3"), or the data unchanged
// when coding would not make it smaller ("HE0"); a one-byte XOR checksum
// detects damage. Plain compression: nothing in it is secret.
//
// Coded form, numbers little-endian:
//   "HE3" CR, checksum (1), uncoded length (int32), N (int16),
//   N pairs (byte value, code length) in ascending byte value,
//   code section (the N codes in the same order), data section.
// Bits fill each byte from its least significant bit up; each section ends
// on a byte boundary, its unused high bits 0.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

namespace palvo::vb {
class Error;
}

namespace palvo {

class clsHuffman : public QObject {
    Q_OBJECT

public:
    // The files are read and written in blocks of this many bytes, so that
    // the memory a call takes does not grow with the file.
    static constexpr qsizetype BlockSize = qsizetype(1) << 20;
    // The largest file a container holds: its header keeps the length in 32
    // bits with a sign, and the readers of the coded form rely on that.
    static constexpr qint64 MaxFileSize = 0x7FFFFFFF;

    explicit clsHuffman(QObject* parent = nullptr);

    // Packs the whole source file into a container at DestFile, replacing it
    // only once it is written completely and on the disk. Reports its own
    // failures in a box (a file beyond MaxFileSize too, with what to do) and
    // returns as if it had succeeded. With WaitForDisk
    // false, DestFile is written in place (and removed on a failure) and may
    // still be on its way to the disk on return: for a caller that checks it
    // first and then waits for the disk itself (SyncToDisk).
    void EncodeFile(const QString& SourceFile, const QString& DestFile, bool WaitForDisk = true);
    // EncodeFile without its box: the failure is raised, for a caller that
    // works on a thread of its own and shows the box on the window thread
    // (ReportPackFailure).
    void PackFile(const QString& SourceFile, const QString& DestFile, bool WaitForDisk = true);
    // The box EncodeFile shows for a failure of PackFile.
    static void ReportPackFailure(const vb::Error& e);
    // Waits until the file written (by EncodeFile without WaitForDisk) is on
    // the disk; raises when it cannot be.
    static void SyncToDisk(const QString& File);
    // True when the container file unpacks to exactly the bytes of
    // OriginalFile; false too for a damaged container. Raises only when a
    // file cannot be read.
    bool MatchesFile(const QString& ContainerFile, const QString& OriginalFile);
    // Unpacks a container file to DestFile, then installs it as both database
    // files of connections().OrganisationFolder, both at once as a kill sees
    // it (DatabaseInstall.h), and deletes DestFile. A container that
    // does not hold a database of this program is refused before anything is
    // written. `beforeInstall`, when given, is asked with the unpacked DestFile
    // before anything is replaced: false deletes DestFile, touches nothing
    // else and gives false. Errors go to the caller.
    bool DecodeFile(const QString& SourceFile, const QString& DestFile,
                    const std::function<bool(const QString& unpacked)>& beforeInstall = {});
    // Replaces ByteArray by the container of its first ByteLen bytes.
    void EncodeByte(QByteArray& ByteArray, qint32 ByteLen);
    QString DecodeString(const QString& Text);
    QString EncodeString(const QString& Text);
    // Replaces ByteArray (a container of ByteLen bytes) by the unpacked data;
    // on any error ByteArray keeps the container.
    void DecodeByte(QByteArray& ByteArray, qint32 ByteLen);

    // The file forms work on a few threads at once: as many as the cores
    // that nothing else keeps busy when a pass begins. Tests fix the number
    // (0 goes back to the free cores); the containers do not depend on it.
    static void SetWorkersForTests(int workers);

signals:
    // 0..100, delivered on the calling thread from inside the packing and
    // unpacking; the file forms deliver it on a timer while their threads
    // work, so a listener that draws it holds none of them up.
    void Progress(int Procent);

private:
    static bool FileExist(const QString& path);
};

} // namespace palvo
