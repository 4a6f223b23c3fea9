-- Coverage of the demo paints as the plant measured them: the defaults of
-- their types, but the zinc-rich epoxy primer covers less than a plain one.
UPDATE ANYAGKESZL SET FEDES = 9.5 WHERE ANYAGKID IN (1, 2, 4, 5, 6, 8, 9, 10, 12);
UPDATE ANYAGKESZL SET FEDES = 7 WHERE ANYAGKID = 3;
UPDATE ANYAGKESZL SET FEDES = 10 WHERE ANYAGKID = 7;
UPDATE ANYAGKESZL SET FEDES = 5 WHERE ANYAGKID = 11;
