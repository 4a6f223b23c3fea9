-- Saved views of the product query (frm004): view "1" lists the product sheets,
-- the others their elements. The screen relies on these columns: in view "1"
-- 1 the product's key, 3 its name, 4 its name in the delete question; in the
-- element views 1 the element's key, 2, 3 and 6 the delete question's names and
-- 9 the product's key. An upgrade refreshes the views and keeps any the plant added.
INSERT INTO NEZET (KEPAZ, NEZAZ, NEV, LEKERDEZES, FEJLEC, OSZLOPSZEL, KULCSOSZLOP, OPCIO, OSSZEVONT)
VALUES ('frm004', '1', 'Terméklapok', 'viw_TermekLista', '|<Azon.|<Ügyfél|<Termék|<Termék (ügyfél)|^Vonatk. dátum|>Egységár (Ft)|^Garanciális|>Elemek|<Megjegyzés', '700,3000,2600,4200,1300,1300,1100,800,3200', 1, 2, 0)
ON CONFLICT (KEPAZ, NEZAZ) DO UPDATE SET NEV = excluded.NEV, LEKERDEZES = excluded.LEKERDEZES, FEJLEC = excluded.FEJLEC,
  OSZLOPSZEL = excluded.OSZLOPSZEL, KULCSOSZLOP = excluded.KULCSOSZLOP, OPCIO = excluded.OPCIO, OSSZEVONT = excluded.OSSZEVONT;
INSERT INTO NEZET (KEPAZ, NEZAZ, NEV, LEKERDEZES, FEJLEC, OSZLOPSZEL, KULCSOSZLOP, OPCIO, OSSZEVONT)
VALUES ('frm004', '2', 'Termékelemek kalkulációval', 'viw_TermTetelLista', '|<Azon.|<Ügyfél|<Termék|>Termékár (Ft)|<Alapanyag|<Termékelem|>Db|>Felület (m²/db)|>Termék az.|>Alapár (Ft/m²)|>Festés (Ft)|>Pótlékok (Ft)|>Egyéb (Ft)|>Rezsi (%)|>Elemár (Ft)|>Darabbér (Ft)|<Megjegyzés', '700,2800,2400,1300,2500,2200,600,1700,1300,1700,1200,1300,1100,1000,1200,1400,3000', 1, 2, 0)
ON CONFLICT (KEPAZ, NEZAZ) DO UPDATE SET NEV = excluded.NEV, LEKERDEZES = excluded.LEKERDEZES, FEJLEC = excluded.FEJLEC,
  OSZLOPSZEL = excluded.OSZLOPSZEL, KULCSOSZLOP = excluded.KULCSOSZLOP, OPCIO = excluded.OPCIO, OSSZEVONT = excluded.OSSZEVONT;
INSERT INTO NEZET (KEPAZ, NEZAZ, NEV, LEKERDEZES, FEJLEC, OSZLOPSZEL, KULCSOSZLOP, OPCIO, OSSZEVONT)
VALUES ('frm004', '3', 'Termékelemek alapanyag szerint', 'viw_TermTetelAnyag', '|<Azon.|<Ügyfél|<Termék|<Alapanyag|>Festett felület (m²)|<Termékelem|>Elemár (Ft)|>Darabbér (Ft)|>Termék az.', '700,2800,2400,2500,2200,2200,1200,1400,1300', 1, 2, 0)
ON CONFLICT (KEPAZ, NEZAZ) DO UPDATE SET NEV = excluded.NEV, LEKERDEZES = excluded.LEKERDEZES, FEJLEC = excluded.FEJLEC,
  OSZLOPSZEL = excluded.OSZLOPSZEL, KULCSOSZLOP = excluded.KULCSOSZLOP, OPCIO = excluded.OPCIO, OSSZEVONT = excluded.OSSZEVONT;
