-- The change history of one record, newest first: when (the database's
-- clock, yyyy.MM.dd HH:mm:ss), who, what (Felvitel, Módosítás, Törlés), the
-- field, its old and its new value as text. KULCS is the record's key as
-- text (BERZARAS: year.month). The fields of one change follow the table's
-- order. Readable by administrators only.
PARAMETERS TABLA 8, KULCS 8;
@sqlite
SELECT REPLACE(SUBSTR(V.IDOPONT, 1, 10), '-', '.') || SUBSTR(V.IDOPONT, 11) AS IDOPONT, V.LOGIN,
       CASE V.MUVELET WHEN 'F' THEN 'Felvitel' WHEN 'M' THEN 'Módosítás' ELSE 'Törlés' END AS MUVELET,
       V.MEZO, V.REGI, V.UJ
FROM ZVVALTOZAS V
WHERE V.TABLA = UPPER(:TABLA) AND V.KULCS = :KULCS
ORDER BY V.VALTID DESC;
@postgresql
SELECT to_char(V.IDOPONT, 'YYYY.MM.DD HH24:MI:SS') AS IDOPONT, V.LOGIN,
       CASE V.MUVELET WHEN 'F' THEN 'Felvitel' WHEN 'M' THEN 'Módosítás' ELSE 'Törlés' END AS MUVELET,
       V.MEZO, V.REGI, V.UJ
FROM zv_valtozas.ZVVALTOZAS V
WHERE V.TABLA = UPPER(:TABLA) AND V.KULCS = :KULCS
ORDER BY V.VALTID DESC;
@both
