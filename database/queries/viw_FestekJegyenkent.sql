-- Paint consumption, by ticket: the need reckoned from the registered good
-- pieces against the paint issued and returned, with the variance where both
-- are there (include/FestekJegyek says what counts). Column 1 is the ticket
-- number; the column names head the spreadsheet analysis. Figures in kg to
-- the gram, per cent to a tenth, forints whole.
PARAMETERS RAL 8, AKTEV 8, HONAP 8;
WITH
@include FestekJegyek
SELECT F.TERMJEGYID AS "Jegy",
       F.HO AS "Hónap",
       U.NEV AS "Ügyfél",
       T.NEV AS "Termék",
       F.RAL AS "RAL",
       F.TIPUS AS "Típus",
       F.JODB AS "Jó db",
       F.SELEJT AS "Selejt db",
       ROUND(F.FELULET * 1000) / 1000 AS "Felület (m²)",
       F.FEDES AS "Fedés (m²/kg)",
       ROUND(F.IGENY * 1000) / 1000 AS "Elméleti (kg)",
       ROUND(F.KIADVA * 1000) / 1000 AS "Kiadva (kg)",
       ROUND(F.VISSZA * 1000) / 1000 AS "Visszavéve (kg)",
       ROUND(F.TENY * 1000) / 1000 AS "Tényleges (kg)",
       CASE WHEN F.ALLAPOT = '' THEN ROUND((F.TENY - F.IGENY) * 1000) / 1000 END AS "Eltérés (kg)",
       CASE WHEN F.ALLAPOT = '' AND F.IGENY > 0 THEN ROUND((F.TENY - F.IGENY) / F.IGENY * 1000) / 10 END AS "Eltérés (%)",
       CASE WHEN F.ALLAPOT = '' THEN ROUND((F.TENY - F.IGENY) * COALESCE(F.EGYSAR, 0)) END AS "Eltérés (Ft)",
       CASE WHEN F.MASFESTEK <> 0 THEN ROUND(F.MASFESTEK * 1000) / 1000 END AS "Más festék (kg)",
       CASE F.ALLAPOT WHEN 'K' THEN 'Kiadás van, regisztráció nincs'
                      WHEN 'R' THEN 'Regisztráció van, kiadás nincs'
                      WHEN 'F' THEN 'A festéknek nincs fedése'
                      ELSE '' END AS "Megjegyzés"
FROM FJ F
LEFT JOIN UGYFEL U ON U.UGYFID = F.UGYFID
LEFT JOIN TERMEK T ON T.TERMID = F.TERMID
ORDER BY F.HO, F.RAL, F.TERMJEGYID;
