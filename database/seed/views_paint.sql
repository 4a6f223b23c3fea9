-- Saved views of the paint consumption analysis (frm020): by ticket, per
-- colour and month (the view the chart draws), and the tickets that cannot
-- be compared. None opens a record. An upgrade refreshes the views and keeps
-- any the plant added.
INSERT INTO NEZET (KEPAZ, NEZAZ, NEV, LEKERDEZES, FEJLEC, OSZLOPSZEL, KULCSOSZLOP, OPCIO, OSSZEVONT)
VALUES ('frm020', '1', 'Termékjegyenként', 'viw_FestekJegyenkent', '|>Jegy|^Hónap|<Ügyfél|<Termék|^RAL|<Típus|>Jó db|>Selejt|>Felület (m²)|>Fedés (m²/kg)|>Elméleti (kg)|>Kiadva (kg)|>Vissza (kg)|>Tényleges (kg)|>Eltérés (kg)|>Eltérés (%)|>Eltérés (Ft)|>Más festék (kg)|<Megjegyzés', '700,900,2400,2400,800,1300,800,800,1200,1200,1200,1100,1000,1300,1200,1100,1200,1300,3000', 1, 2, 0)
ON CONFLICT (KEPAZ, NEZAZ) DO UPDATE SET NEV = excluded.NEV, LEKERDEZES = excluded.LEKERDEZES, FEJLEC = excluded.FEJLEC,
  OSZLOPSZEL = excluded.OSZLOPSZEL, KULCSOSZLOP = excluded.KULCSOSZLOP, OPCIO = excluded.OPCIO, OSSZEVONT = excluded.OSSZEVONT;
INSERT INTO NEZET (KEPAZ, NEZAZ, NEV, LEKERDEZES, FEJLEC, OSZLOPSZEL, KULCSOSZLOP, OPCIO, OSSZEVONT)
VALUES ('frm020', '2', 'Színenként és havonta', 'viw_FestekSzinHavi', '|^Hónap|^RAL|>Jegyek|>Elméleti (kg)|>Tényleges (kg)|>Eltérés (kg)|>Eltérés (%)|>Eltérés (Ft)|>Regisztráció nélkül kiadva (kg)|>Kiadás nélkül regisztrálva (kg)', '900,800,800,1300,1300,1200,1100,1300,2200,2200', 1, 3, 1)
ON CONFLICT (KEPAZ, NEZAZ) DO UPDATE SET NEV = excluded.NEV, LEKERDEZES = excluded.LEKERDEZES, FEJLEC = excluded.FEJLEC,
  OSZLOPSZEL = excluded.OSZLOPSZEL, KULCSOSZLOP = excluded.KULCSOSZLOP, OPCIO = excluded.OPCIO, OSSZEVONT = excluded.OSSZEVONT;
INSERT INTO NEZET (KEPAZ, NEZAZ, NEV, LEKERDEZES, FEJLEC, OSZLOPSZEL, KULCSOSZLOP, OPCIO, OSSZEVONT)
VALUES ('frm020', '3', 'Össze nem vethető termékjegyek', 'viw_FestekHianyos', '|>Jegy|^Hónap|<Hiány|<Ügyfél|<Termék|^RAL|<Típus|>Jó db|>Elméleti (kg)|>Kiadva (kg)|>Vissza (kg)|>Tényleges (kg)', '700,900,2800,2400,2400,800,1300,800,1200,1100,1000,1300', 1, 2, 0)
ON CONFLICT (KEPAZ, NEZAZ) DO UPDATE SET NEV = excluded.NEV, LEKERDEZES = excluded.LEKERDEZES, FEJLEC = excluded.FEJLEC,
  OSZLOPSZEL = excluded.OSZLOPSZEL, KULCSOSZLOP = excluded.KULCSOSZLOP, OPCIO = excluded.OPCIO, OSSZEVONT = excluded.OSSZEVONT;
