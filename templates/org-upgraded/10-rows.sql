-- Run on the base organisation database after the structure upgrade: values
-- for columns the upgrade added, as the rows of org/ give the other columns.

-- The first of the two absent entry windows is not chosen.
Update [Options] Set [OT55] = 'N';

-- The template's accounts carry empty texts, not Null, in every text column.
Update [Account] Set [ContactPerson] = '' Where [ContactPerson] Is Null;
