-- Numbers the work program afresh from 1, in its order, so that the next
-- position fits its column again however often tickets were moved to its end.
-- Gives back how many tickets the program holds.
UPDATE TERMJEGY
SET SORSZAM = R.UJ
FROM (SELECT TERMJEGYID AS JEGY, ROW_NUMBER() OVER (ORDER BY SORSZAM, TERMJEGYID) AS UJ
      FROM TERMJEGY
      WHERE COALESCE(SORSZAM, 0) > 0) R
WHERE TERMJEGY.TERMJEGYID = R.JEGY
RETURNING TERMJEGYID;
