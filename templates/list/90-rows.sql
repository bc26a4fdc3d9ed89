-- Company-list database: the data root row. Empty: the program folder is
-- the data root until the user sets one.
Insert Into [Path] ([DefaultPath]) Values ('');
