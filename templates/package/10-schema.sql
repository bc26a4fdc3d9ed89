-- Branding database Package.mdb; the program reads its first row if any.

-- Branding pictures, each the bytes of a whole picture file.
Create Table [Develop] (
    [SplashPicture] LongBinary,
    [MainPicture] LongBinary,
    [LogoPicture] LongBinary
);
