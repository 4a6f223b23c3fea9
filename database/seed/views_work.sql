-- Saved views of the wage query (frm006) and the daily work program (frm016).
-- Where rows can be opened or deleted, column 1 holds the key and column 2
-- the customer's name; the wage totals (frm006, view 3) are one row per
-- employee and month and open nothing. The work program's views hold the
-- ticket number in column 1. An upgrade refreshes the views and keeps any the
-- plant added.
INSERT INTO NEZET (KEPAZ, NEZAZ, NEV, LEKERDEZES, FEJLEC, OSZLOPSZEL, KULCSOSZLOP, OPCIO, OSSZEVONT)
VALUES ('frm006', '1', 'Munkaregisztrációk', 'viw_BerLista', '|<Azon.|<Ügyfél|^Dátum|<Dolgozó|>Jegy|<Termék / termékelem|^Munkaidő|>Menny.|>Selejt|>Darabbér|>Bér', '700,2600,1200,2200,700,3600,1300,800,800,1000,1200', 1, 2, 0)
ON CONFLICT (KEPAZ, NEZAZ) DO UPDATE SET NEV = excluded.NEV, LEKERDEZES = excluded.LEKERDEZES, FEJLEC = excluded.FEJLEC,
  OSZLOPSZEL = excluded.OSZLOPSZEL, KULCSOSZLOP = excluded.KULCSOSZLOP, OPCIO = excluded.OPCIO, OSSZEVONT = excluded.OSSZEVONT;
INSERT INTO NEZET (KEPAZ, NEZAZ, NEV, LEKERDEZES, FEJLEC, OSZLOPSZEL, KULCSOSZLOP, OPCIO, OSSZEVONT)
VALUES ('frm006', '3', 'Bérek dolgozónként és havonta', 'viw_BerOsszesito', '|<Azon.|<Dolgozó|>Év|<Hónap|>Regisztráció|>Menny.|>Selejt|>Jó darab|>Bér', '700,2600,700,1300,1200,1000,900,1000,1400', 1, 3, 2)
ON CONFLICT (KEPAZ, NEZAZ) DO UPDATE SET NEV = excluded.NEV, LEKERDEZES = excluded.LEKERDEZES, FEJLEC = excluded.FEJLEC,
  OSZLOPSZEL = excluded.OSZLOPSZEL, KULCSOSZLOP = excluded.KULCSOSZLOP, OPCIO = excluded.OPCIO, OSSZEVONT = excluded.OSSZEVONT;
INSERT INTO NEZET (KEPAZ, NEZAZ, NEV, LEKERDEZES, FEJLEC, OSZLOPSZEL, KULCSOSZLOP, OPCIO, OSSZEVONT)
VALUES ('frm016', '1', 'Termékjegyek', 'viw_MunkaJegyek', '|>Jegy|<Ügyfél|<Termék|<Festék|>Menny.|^Felvétel|^Határidő|>Munkaprogram|<Megjegyzés', '700,2800,2600,2200,800,1200,1200,1300,3000', 1, 2, 0)
ON CONFLICT (KEPAZ, NEZAZ) DO UPDATE SET NEV = excluded.NEV, LEKERDEZES = excluded.LEKERDEZES, FEJLEC = excluded.FEJLEC,
  OSZLOPSZEL = excluded.OSZLOPSZEL, KULCSOSZLOP = excluded.KULCSOSZLOP, OPCIO = excluded.OPCIO, OSSZEVONT = excluded.OSSZEVONT;
INSERT INTO NEZET (KEPAZ, NEZAZ, NEV, LEKERDEZES, FEJLEC, OSZLOPSZEL, KULCSOSZLOP, OPCIO, OSSZEVONT)
VALUES ('frm016', '2', 'Napi munkaprogram', 'viw_MunkaProgram', '|>Jegy|>Sorszám|<Ügyfél|<Termék|<Festék|>Menny.|^Határidő|<Megjegyzés', '700,900,2800,2600,2200,800,1200,3000', 1, 2, 0)
ON CONFLICT (KEPAZ, NEZAZ) DO UPDATE SET NEV = excluded.NEV, LEKERDEZES = excluded.LEKERDEZES, FEJLEC = excluded.FEJLEC,
  OSZLOPSZEL = excluded.OSZLOPSZEL, KULCSOSZLOP = excluded.KULCSOSZLOP, OPCIO = excluded.OPCIO, OSSZEVONT = excluded.OSSZEVONT;
