-- Paint consumption, what cannot be compared: tickets with paint moved to
-- them but no work registered, tickets with work registered but none of
-- their paint issued, and tickets whose paint has no coverage. Column 1 is
-- the ticket number.
PARAMETERS RAL 8, AKTEV 8, HONAP 8;
WITH
@include FestekJegyek
SELECT F.TERMJEGYID AS "Jegy",
       F.HO AS "Hónap",
       CASE F.ALLAPOT WHEN 'K' THEN 'Kiadás van, regisztráció nincs'
                      WHEN 'R' THEN 'Regisztráció van, kiadás nincs'
                      ELSE 'A festéknek nincs fedése' END AS "Hiány",
       U.NEV AS "Ügyfél",
       T.NEV AS "Termék",
       F.RAL AS "RAL",
       F.TIPUS AS "Típus",
       F.JODB AS "Jó db",
       ROUND(F.IGENY * 1000) / 1000 AS "Elméleti (kg)",
       ROUND(F.KIADVA * 1000) / 1000 AS "Kiadva (kg)",
       ROUND(F.VISSZA * 1000) / 1000 AS "Visszavéve (kg)",
       ROUND(F.TENY * 1000) / 1000 AS "Tényleges (kg)"
FROM FJ F
LEFT JOIN UGYFEL U ON U.UGYFID = F.UGYFID
LEFT JOIN TERMEK T ON T.TERMID = F.TERMID
WHERE F.ALLAPOT <> ''
ORDER BY F.ALLAPOT, F.HO, F.RAL, F.TERMJEGYID;
